// The offers' sentences as the window says them, from tests/data/offer-words-cases.json: the
// page's tests read the same cases.
#include "casefile.h"
#include "offerwords.h"
#include "wiretext.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

TEST(OfferWords, EachTakebackSentenceInTheWordsThePageSays) {
    using Named = std::function<QString(const QString &opponent)>;
    // Maps each case's "words" name to its sentence; sentences without the opponent's name are
    // wrapped to ignore that argument.
    static const std::map<QString, Named> sentences = {
        {"asked", OfferWords::TakebackAsked},
        {"sent", OfferWords::TakebackSent},
        {"accepted", OfferWords::TakebackAccepted},
        {"declined", OfferWords::TakebackDeclined},
        {"given", OfferWords::TakebackGiven},
        {"refused", [](const QString &) { return OfferWords::TakebackRefused(); }},
        {"notOnline", [](const QString &) { return OfferWords::TakebackNotOnline(); }},
        {"noMove", [](const QString &) { return OfferWords::TakebackNoMove(); }},
        {"firstMove", [](const QString &) { return OfferWords::TakebackFirstMove(); }},
        {"answered", OfferWords::TakebackAnswered},
        {"askedAlready", [](const QString &) { return OfferWords::TakebackAskedAlready(); }},
        {"nothingToDecline", [](const QString &) { return OfferWords::NothingToDecline(); }},
    };
    const QJsonArray cases = CaseList("offer-words-cases.json", "takeback");
    ASSERT_FALSE(cases.isEmpty());
    // The final check needs the count of cases to equal the size of the table, so adding a
    // sentence on either side without the other fails.
    std::size_t checked = 0;
    for (const QJsonValue c : cases) {
        const auto sentence = sentences.find(c["words"].toString());
        ASSERT_NE(sentence, sentences.end()) << CaseText(c);
        // The case's opponent name is passed even to sentences that do not use it.
        EXPECT_EQ(sentence->second(c["opponent"].toString()), c["text"].toString()) << CaseText(c);
        ++checked;
    }
    // Every sentence the window has is pinned.
    EXPECT_EQ(checked, sentences.size());
}

TEST(OfferWords, EachRematchStateAndRefusalInTheWordsThePageSays) {
    // The case's "state" is an integer cast to Rematch::State, so the file's numbers must follow
    // the enum's order.
    const QJsonArray states = CaseList("offer-words-cases.json", "rematchStates");
    ASSERT_FALSE(states.isEmpty());
    for (const QJsonValue c : states)
        EXPECT_EQ(OfferWords::RematchState(static_cast<Rematch::State>(c["state"].toInt()),
                                           c["opponent"].toString(), c["nowWhite"].toBool()),
                  c["text"].toString())
            << CaseText(c);
    const QJsonArray refusals = CaseList("offer-words-cases.json", "rematchRefusals");
    ASSERT_FALSE(refusals.isEmpty());
    for (const QJsonValue c : refusals)
        EXPECT_EQ(
            OfferWords::RematchRefused(Utf8(c["reason"].toString()), c["opponent"].toString()),
            c["text"].toString())
            << CaseText(c);
    // The "rematch" object holds the two fixed sentences that take no arguments.
    const QJsonObject rematch = CaseFile("offer-words-cases.json")["rematch"].toObject();
    EXPECT_EQ(OfferWords::RematchNotNow(), rematch["notNow"].toString());
    EXPECT_EQ(OfferWords::RematchNotSent(), rematch["notSent"].toString());
}
