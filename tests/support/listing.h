// A whole find-file listing as text, the same over the host layer and over
// the platform.
#ifndef TOVRIK_TESTS_SUPPORT_LISTING_H
#define TOVRIK_TESTS_SUPPORT_LISTING_H

#include <string>
#include <vector>

// Every name of a listing, in order, as "NAME 0xWORD" or the bare name;
// empty when FindFirstFileA fails. The end must be 18 and the close good.
std::vector<std::string> ListNames(const std::string &pattern, bool withWords);

#endif // TOVRIK_TESTS_SUPPORT_LISTING_H
