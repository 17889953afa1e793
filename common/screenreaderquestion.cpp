/*
 * Shows the screen-reader question as a modal box with a "Sim" and a "Não" button, hands the
 * question and its answer keys to `say` first when one is given, and reports whether "Sim" was the
 * button pressed.
 */
#include "screenreaderquestion.h"

#include <QMessageBox>
#include <QPushButton>

bool AskScreenReaderQuestion(const std::function<void(const QString &)> &say) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Leitor de tela"), kScreenReaderQuestion,
                    QMessageBox::NoButton);
    QAbstractButton *yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    // Making "Sim" the default lets Enter answer yes.
    box.setDefaultButton(static_cast<QPushButton *>(yes));
    // The words go out before exec(), because exec() blocks until the box is answered.
    if (say)
        say(kScreenReaderQuestion + QStringLiteral(" Tecle S para sim ou N para não."));
    box.exec();
    // Any other outcome is no, whether the "Não" button or no button at all was recorded as
    // clicked.
    return box.clickedButton() == yes;
}
