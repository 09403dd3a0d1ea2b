/* Start-up: from the module's own file name to the settings key. */
#ifndef TOVRIK_APP_WIN_MAIN_H
#define TOVRIK_APP_WIN_MAIN_H

/* The base name and the settings key path of the copy whose module file
 * name is `moduleFileName`, each into a buffer of the size given. Returns
 * 0, leaving both empty, when either does not fit: cutting it could name
 * the key of another copy. */
int SettingsKeyPathOf(const char *moduleFileName, char *baseName, int baseNameSize, char *keyPath, int keyPathSize);

/* The same for this run: from g_app's module file name into its base name
 * and settings key path. */
int DeriveSettingsKeyPath(void);

#endif /* TOVRIK_APP_WIN_MAIN_H */
