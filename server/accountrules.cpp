#include "accountrules.h"

#include "confusables.h"
#include "loginkey.h"
#include "utf8text.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace {

bool IsLoginCharacter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    if (c == '.' || c == '_' || c == '-')
        return true;
    // The Latin-1 letters: every accented letter of Portuguese, without × and ÷.
    return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

/// The braille blank: a symbol that shows and says nothing, as the Hangul fillers do.
constexpr char32_t BrailleBlank = 0x2800;

/// Characters a name may not hold because a screen reader says nothing for them or they
/// change what is around them: controls, format characters (zero-width, bidirectional
/// overrides), line and paragraph separators, private-use, unassigned and surrogate codes,
/// and what Unicode says to show as nothing (Hangul fillers, variation selectors, the
/// combining grapheme joiner) or shows as an empty cell (the braille blank).
bool IsUnspeakable(char32_t c) {
    if (c == BrailleBlank ||
        u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return true;
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_SURROGATE:
        return true;
    default:
        return false;
    }
}

/// A variant of another character kept only for old systems or for mathematics: full-width
/// and mathematical letters, ligatures, superscripts, circled letters. Blanks are left to
/// the rule on blanks.
bool IsCompatibilityVariant(char32_t c) {
    return !IsBlankCharacter(c) &&
           u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NFKC_QUICK_CHECK) == UNORM_NO;
}

} // namespace

std::string LoginProblem(std::string_view login) {
    const auto points = DecodeUtf8(login);
    if (!points)
        return "O login tem caracteres inválidos.";
    if (points->empty())
        return "Escreva um login.";
    if (points->size() > MaximumLoginLength)
        return "O login pode ter no máximo 10 caracteres.";
    for (const char32_t c : *points)
        if (!IsLoginCharacter(c))
            return "O login só pode ter letras, números, ponto, hífen e sublinhado.";
    return {};
}

std::string NameProblem(std::string_view name) {
    const auto points = DecodeUtf8(name);
    if (!points)
        return "O nome tem caracteres inválidos.";
    if (points->size() > MaximumNameLength)
        return "O nome pode ter no máximo 30 caracteres.";
    for (const char32_t c : *points)
        if (IsUnspeakable(c) || c == '"')
            return "O nome não pode ter aspas nem caracteres invisíveis ou de controle.";
    const auto first = std::find_if_not(points->begin(), points->end(), IsBlankCharacter);
    if (first == points->end())
        return "Escreva seu nome.";
    // Such letters look like plain ones, and a screen reader spells them or says nothing.
    if (std::ranges::any_of(*points, IsCompatibilityVariant))
        return "Escreva o nome com letras comuns, sem letras largas, de estilo matemático ou "
               "outras variantes.";
    // A name that starts with a sign or a digit ("! 00") is listed before every real player.
    if (!u_isalpha(static_cast<UChar32>(*first)))
        return "O nome deve começar com uma letra.";
    // Letters of two scripts in one name ("Аna", its "А" Cyrillic) only serve to copy a name.
    if (!IsSingleScript(name))
        return "Escreva o nome todo com letras de um só alfabeto (por exemplo, só letras latinas).";
    return {};
}

std::string PasswordProblem(std::string_view password) {
    const auto points = DecodeUtf8(password);
    if (!points)
        return "A senha tem caracteres inválidos.";
    if (points->size() < MinimumPasswordLength || points->size() > MaximumPasswordLength)
        return "A senha deve ter de 4 a 8 caracteres.";
    for (const char32_t c : *points)
        if (IsControl(c))
            return "A senha não pode ter caracteres de controle.";
    return {};
}
