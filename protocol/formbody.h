#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The field names of one kind of form body, in the order the programs write them.
using FieldOrder = std::span<const std::string_view>;

/// A form body as the programs write it: "name=value" pieces joined by "&", each value
/// exactly as given (nothing is escaped), with a final "&" when `finalSeparator`.
/// `values` holds one value per name of `names`.
std::string BuildFormBody(FieldOrder names, std::initializer_list<std::string_view> values,
                          bool finalSeparator = true);

/// The values of a form body whose fields come in a known order, as the game programs send
/// them: "name=value&name=value&", nothing escaped, usually with a final "&".
struct FormFields {
    /// One value per expected field, in the order asked for; empty when parsing failed.
    std::vector<std::string> values;
    /// Why the body was refused (for the server's host, in English); empty when it was read.
    std::string error;

    /// True when every expected field was found.
    bool Ok() const { return error.empty(); }
};

/// Reads a body by its known field order. A value runs up to the next expected
/// "&name=", and the last one up to the body's final "&" (or its end), so that "&" and "="
/// typed inside a password, a name or a relay line survive.
FormFields ParseFormBody(std::string_view body, FieldOrder names);
/// The same, with the names given in place.
FormFields ParseFormBody(std::string_view body, std::initializer_list<std::string_view> names);
