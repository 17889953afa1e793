#pragma once

#include "settingsstore.h"
#include "square.h"
#include "windowdialogs.h"

#include <QMap>
#include <QStringList>
#include <deque>
#include <string>

class MapSettings : public SettingsStore {
public:
    explicit MapSettings(QMap<QString, QString> &values) : m_values(values) {}
    QString Value(const QString &name) const override { return m_values.value(name); }
    void SetValue(const QString &name, const QString &value) override { m_values[name] = value; }

private:
    QMap<QString, QString> &m_values;
};

/// Answers the window's questions from a script and writes down what it was shown.
struct DialogScript {
    QStringList shown;              ///< "caption: text" of every box
    std::deque<bool> confirmations; ///< answers to Yes/No/Cancel boxes (No when empty)
    QList<StartsOn> startedOn;      ///< the button each Yes/No/Cancel box started on
    std::deque<QString> fileNames;  ///< answers to file dialogs (cancel when empty)
};

class ScriptedDialogs : public WindowDialogs {
public:
    explicit ScriptedDialogs(DialogScript &script) : m_script(script) {}
    void Inform(QWidget *, const QString &caption, const QString &text) override {
        m_script.shown.append(caption + ": " + text);
    }
    bool Confirm(QWidget *, const QString &caption, const QString &text,
                 StartsOn startsOn) override {
        m_script.shown.append(caption + ": " + text);
        m_script.startedOn.append(startsOn);
        return Next(m_script.confirmations, false);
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

/// A position text with only the given pieces, e.g. PositionWith({{A8, 'k'}, {H1, 'K'}}).
inline std::string PositionWith(std::initializer_list<std::pair<Square, char>> pieces) {
    std::string position(64, ' ');
    for (const auto &[square, piece] : pieces)
        position[square - 1] = piece;
    return position;
}
