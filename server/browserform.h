#pragma once

#include <map>
#include <string>
#include <string_view>

/// The fields of a form a browser posts ("application/x-www-form-urlencoded"): "+" is a
/// blank and "%XX" a byte. The first value of each name is kept; a broken escape is kept
/// as it stands.
std::map<std::string, std::string> DecodeBrowserForm(std::string_view body);
