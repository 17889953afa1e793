/*
 * Implements the window's dialogs with modal Qt message boxes and file dialogs, each built on the
 * stack, run with exec and discarded on return. Message boxes take the caption as accessible name
 * so a screen reader announces it. File dialogs replace the toolkit's button and field labels with
 * Portuguese ones and give an empty text on cancel.
 */
#include "windowdialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

void QtWindowDialogs::Inform(QWidget *parent, const QString &caption, const QString &text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.setAccessibleName(caption);
    box.exec();
}

bool QtWindowDialogs::Confirm(QWidget *parent, const QString &caption, const QString &text,
                              StartsOn startsOn) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    // Alt+S and Alt+N answer whatever button has the focus.
    QPushButton *yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    // Enter presses the default button, so StartsOn::No makes a bare Enter answer no.
    box.setDefaultButton(startsOn == StartsOn::Yes ? yes : no);
    box.setAccessibleName(caption);
    box.exec();
    // No, Cancel or closing the box all leave clickedButton different from yes, so each gives
    // false.
    return box.clickedButton() == yes;
}

QString QtWindowDialogs::SaveFileName(QWidget *parent, const QString &initialPath,
                                      const QString &filter, const QString &defaultSuffix) {
    QFileDialog dialog(parent, QStringLiteral("Salvar"), initialPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A typed name without an extension gets defaultSuffix appended.
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    // value(0) gives an empty text if an accepted dialog lists no file.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtWindowDialogs::OpenFileName(QWidget *parent, const QString &initialPath,
                                      const QString &filter) {
    QFileDialog dialog(parent, QStringLiteral("Abrir"), initialPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
