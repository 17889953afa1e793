// The server's two form readers: the programs' bodies read by known field order, and the
// browser's URL-encoded registration form. A body the first accepts gives one value per field,
// each a piece of the body; one it refuses gives no values and a reason.

#include "browserform.h"
#include "formbody.h"
#include "fuzzinput.h"

#include <initializer_list>
#include <string_view>

namespace {

/// Reads the body by one field order and checks what came out.
void CheckFieldOrder(std::string_view body, std::initializer_list<std::string_view> names) {
    const FormFields fields = ParseFormBody(body, names);
    if (fields.Ok()) {
        FUZZ_CHECK(fields.values.size() == names.size());
        for (const std::string &value : fields.values)
            FUZZ_CHECK(body.find(value) != std::string_view::npos);
    } else {
        FUZZ_CHECK(fields.values.empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view body = FuzzText(data, size);
    // The field orders the pages ask for.
    CheckFieldOrder(body, {"txtlogin", "txtpws"});
    CheckFieldOrder(body, {"txtcod", "act"});
    CheckFieldOrder(body, {"txtcod", "txtcod2", "act"});
    CheckFieldOrder(body, {"txtcod", "txtcod2", "txtcod3", "act"});
    CheckFieldOrder(body, {"arq", "msg"});
    CheckFieldOrder(body, {"arq", "indexpos"});
    CheckFieldOrder(body, {"txtcod", "txtid", "txtmsn"});
    CheckFieldOrder(body, {"txtcod", "txtid", "txtply", "txttime", "txttab"});
    CheckFieldOrder(body, {"txtcod", "txtid", "txtcmd", "txtmsg"});
    CheckFieldOrder(body, {"txtcod", "txtid", "txtdata", "txttime"});
    DecodeBrowserForm(body);
    return 0;
}
