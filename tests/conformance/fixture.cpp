// What the fixture does alike over the layer and over the platform.
#include "conformance/fixture.h"

std::vector<std::string> ConformanceTest::List(const std::string &pattern, bool withWords)
{
    return ListNames(pattern, withWords);
}
