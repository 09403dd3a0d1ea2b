"""The Python test harness: the end-to-end scenarios and their targets, the
Wine prefixes they, the conformance run and the demo use, and the checks
of the packages. Each entry point runs as a module with the tests folder on
PYTHONPATH, as harness.cmake registers them: python3 -m harness.test_scenarios host ...
"""
