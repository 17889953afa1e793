// The server's two form readers: the programs' bodies read by known field order, and the
// browser's URL-encoded registration form. A body the first accepts gives one value per field,
// each a piece of the body; one it refuses gives no values and a reason.

#include "browserform.h"
#include "formbody.h"
#include "fuzzinput.h"
#include "requestbodies.h"

#include <string_view>

namespace {

/// Reads the body by one field order and checks what came out.
void CheckFieldOrder(std::string_view body, FieldOrder names) {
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
    for (const FieldOrder names :
         {FieldOrder(BodyFields::Login), FieldOrder(BodyFields::CodeAct),
          FieldOrder(BodyFields::TwoCodesAct), FieldOrder(BodyFields::GameEnd),
          FieldOrder(BodyFields::RelayWrite), FieldOrder(BodyFields::RelayRead),
          FieldOrder(BodyFields::GamePage), FieldOrder(BodyFields::Poll),
          FieldOrder(BodyFields::SetMove), FieldOrder(BodyFields::SetCommand),
          FieldOrder(BodyFields::TimeOver)})
        CheckFieldOrder(body, names);
    DecodeBrowserForm(body);
    return 0;
}
