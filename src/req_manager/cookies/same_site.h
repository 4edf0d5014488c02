#pragma once

#include <string_view>

/// 0 when two authorities ("[login@]host[:port]") belong to the same site, else -1. Case and logins do not count.
///
/// The same site is: the same host; one host below the other; the same last three labels; or the same last two when
/// `second` has no port and ends in com, net, org, gov, mil, int or edu. IP addresses must be equal.
int cookiesCompareTLD(std::string_view first, std::string_view second);
