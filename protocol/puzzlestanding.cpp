/*
 * Builds the form bodies that read and keep puzzle records, and writes and parses the standing
 * reply. The reply's first line is rating, TAB, deviation, TAB and the provisional flag; the
 * second line holds the outcomes as comma-joined "id:mark" entries. Parse accepts a reply only
 * when every part has its exact shape and refuses the whole reply otherwise.
 */
#include "puzzlestanding.h"

#include "fieldtext.h"
#include "formbody.h"
#include "wholenumber.h"

namespace PuzzleStanding {

namespace {

/// The highest rating or deviation read; Glicko-2 ratings stay far below it.
constexpr std::int64_t MaximumRating = 10000;

} // namespace

// An id is exactly eight lowercase hexadecimal characters; uppercase letters are refused.
bool IsPuzzleId(std::string_view text) {
    if (text.size() != 8)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string ReadBody(int code) {
    return BuildFormBody(Fields::Read, {std::to_string(code), Act::Read});
}

std::string KeepBody(int code, std::string_view puzzleId, bool solved) {
    return BuildFormBody(Fields::Keep,
                         {std::to_string(code), Act::Keep, puzzleId, solved ? Solved : Failed});
}

std::string Write(const Standing &standing) {
    std::string reply = std::to_string(standing.rating) + '\t' +
                        std::to_string(standing.deviation) + '\t' +
                        (standing.provisional ? "1" : "0") + "\r\n";
    // The outcome line is written even when it is empty: rating 1500, deviation 350, provisional
    // and no outcomes give "1500\t350\t1\r\n\r\n".
    return reply + WriteOutcomes(standing.outcomes) + "\r\n";
}

std::string WriteOutcomes(const Outcomes &outcomes) {
    std::string line;
    for (const auto &[id, solved] : outcomes)
        line += (line.empty() ? "" : ",") + id + (solved ? ":1" : ":0");
    return line;
}

std::optional<Outcomes> ParseOutcomes(std::string_view line) {
    Outcomes outcomes;
    // An empty line means no outcomes rather than a failure; without this return the single empty
    // field would fail IsPuzzleId.
    if (line.empty())
        return outcomes;
    for (const std::string_view entry : SplitFields(line, ',')) {
        const std::string_view id = FieldOf(entry, ':', 0);
        // std::min keeps substr's start within the entry, so an entry with no ':' yields an empty
        // outcome instead of throwing.
        const std::string_view outcome = entry.substr(std::min(entry.size(), id.size() + 1));
        // The size test allows exactly one character after the colon.
        if (!IsPuzzleId(id) || entry.size() != id.size() + 2 ||
            (outcome != Solved && outcome != Failed))
            return std::nullopt;
        outcomes.emplace_back(std::string(id), outcome == Solved);
    }
    return outcomes;
}

std::optional<Standing> Parse(std::string_view reply) {
    const std::vector<std::string_view> lines = SplitLines(reply);
    // A reply with no lines or with more than two lines is refused.
    if (lines.empty() || lines.size() > 2)
        return std::nullopt;
    const std::vector<std::string_view> head = SplitFields(lines[0], '\t');
    // The head line must have exactly three fields, and the provisional flag must be exactly "0"
    // or "1".
    if (head.size() != 3 || (head[2] != "0" && head[2] != "1"))
        return std::nullopt;
    // The rating and the deviation must each be whole numbers from 0 to 10000.
    const auto rating = ParseWholeNumber(head[0], 0, MaximumRating);
    const auto deviation = ParseWholeNumber(head[1], 0, MaximumRating);
    if (!rating || !deviation)
        return std::nullopt;
    Standing standing{static_cast<int>(*rating), static_cast<int>(*deviation), head[2] == "1", {}};
    // A reply of only the head line is read as having no outcomes.
    auto outcomes = ParseOutcomes(lines.size() < 2 ? std::string_view() : lines[1]);
    if (!outcomes)
        return std::nullopt;
    standing.outcomes = std::move(*outcomes);
    return standing;
}

} // namespace PuzzleStanding
