#pragma once

#include "playerdialogs.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>

/// The answers a test gives to a program's questions, and what it was shown.
struct DialogScript {
    QStringList shown;              ///< "caption: text" of every box and field
    std::deque<bool> confirmations; ///< answers to Sim/Não boxes ("Não" when empty)
    QList<StartsOn> startedOn;      ///< the button each Sim/Não box started on
    /// answers to the lists to choose from: an index, or -1 for Escape; the list's current
    /// item (Enter at once) when empty
    std::deque<int> choices;
    QStringList lists;             ///< "caption: item | item [current]" of every list shown
    std::deque<QString> typed;     ///< answers to the text fields (Escape when empty)
    std::deque<QString> fileNames; ///< answers to file dialogs (cancel when empty)
    /// Runs while an information box is open, as the program's events run behind a modal box.
    std::function<void()> whileInformed;
};

/// Answers every question from a DialogScript and writes down what it was shown.
class ScriptedDialogs : public PlayerDialogs {
public:
    explicit ScriptedDialogs(DialogScript &script) : m_script(script) {}
    void Inform(QWidget *, const QString &caption, const QString &text) override {
        m_script.shown.append(caption + ": " + text);
        if (m_script.whileInformed)
            m_script.whileInformed();
    }
    bool Confirm(QWidget *, const QString &caption, const QString &text,
                 StartsOn startsOn) override {
        m_script.shown.append(caption + ": " + text);
        m_script.startedOn.append(startsOn);
        return Next(m_script.confirmations, false);
    }
    int Choose(QWidget *, const QString &caption, const QStringList &items, int current,
               const std::function<void(const QString &)> &) override {
        m_script.lists.append(caption + ": " + items.join(" | ") + " [" + items.value(current) +
                              "]");
        return Next(m_script.choices, current);
    }
    std::optional<QString> AskText(QWidget *, const QString &caption, const QString &label,
                                   bool secret = false) override {
        m_script.shown.append(caption + ": " + label + (secret ? " (senha)" : ""));
        if (m_script.typed.empty())
            return std::nullopt;
        return Next(m_script.typed, QString());
    }
    QString SaveFileName(QWidget *, const QString &, const QString &, const QString &) override {
        return Next(m_script.fileNames, QString());
    }
    QString OpenFileName(QWidget *, const QString &, const QString &) override {
        return Next(m_script.fileNames, QString());
    }

private:
    template <typename T> static T Next(std::deque<T> &queue, T fallback) {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    DialogScript &m_script;
};
