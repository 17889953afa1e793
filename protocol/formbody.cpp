/*
 * Builds and reads the "name=value&" form bodies the pages exchange, with nothing escaped on
 * either side. BuildFormBody writes names and values in step. ParseFormBody walks the expected
 * names in order and takes the next "&name=" as the end of each value, so a value may contain "&"
 * or "=" as long as it does not contain the following field's "&name=". The initializer-list
 * overload only wraps its names as a FieldOrder.
 */
#include "formbody.h"

#include <string>

std::string BuildFormBody(FieldOrder names, std::initializer_list<std::string_view> values,
                          bool finalSeparator) {
    std::string body;
    const auto *value = values.begin();
    // The loop stops at whichever of names and values runs out first, so extra entries on either
    // side are not written; names {a,b}, values {1,2} and a final separator give "a=1&b=2&".
    for (std::size_t i = 0; i < names.size() && value != values.end(); ++i, ++value) {
        if (i > 0)
            body += '&';
        body.append(names[i]).append("=").append(*value);
    }
    if (finalSeparator)
        body += '&';
    return body;
}

FormFields ParseFormBody(std::string_view body, std::initializer_list<std::string_view> names) {
    return ParseFormBody(body, FieldOrder(names.begin(), names.size()));
}

FormFields ParseFormBody(std::string_view body, FieldOrder names) {
    FormFields fields;
    std::size_t position = 0;
    auto name = names.begin();
    while (name != names.end()) {
        const std::string prefix = std::string(*name) + "=";
        // position is 0 for the first field and otherwise just past the "&" that ended the
        // previous value, so each name must sit exactly there.
        if (body.substr(position, prefix.size()) != prefix) {
            // Clearing the values keeps the rule that a refused body carries no values.
            fields.values.clear();
            fields.error = "missing field " + std::string(*name);
            return fields;
        }
        const std::size_t start = position + prefix.size();
        const auto next = name + 1;
        if (next == names.end()) {
            std::size_t end = body.size();
            // Only one trailing "&" is dropped, and only from a non-empty value: "a=1&b=x&" gives
            // b "x", while "b=&" gives an empty b.
            if (end > start && body[end - 1] == '&')
                --end;
            fields.values.emplace_back(body.substr(start, end - start));
            break;
        }
        std::string separator = "&";
        separator.append(*next).append("=");
        // The first "&next=" after the value's start ends the value: "a=1&2&b=3&" gives a "1&2".
        const std::size_t end = body.find(separator, start);
        if (end == std::string_view::npos) {
            fields.values.clear();
            fields.error = "missing field " + std::string(*next);
            return fields;
        }
        fields.values.emplace_back(body.substr(start, end - start));
        // Skipping only the "&" leaves position at the next name, so the prefix check on the next
        // round matches.
        position = end + 1;
        name = next;
    }
    return fields;
}
