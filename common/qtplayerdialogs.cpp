/*
 * Implements PlayerDialogs with Qt widgets. Each method builds a modal dialog on the stack, runs
 * it with exec and turns the closing action into the answer: a bool, a row, an optional text or a
 * file name. The list in Choose announces its current item through AnnounceCurrentItemOnFocus, and
 * a secret field is passed to SecretFieldTexts::Guard.
 */
#include "qtplayerdialogs.h"

#include "currentitemnews.h"
#include "secretfieldtexts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

void QtPlayerDialogs::Inform(QWidget *parent, const QString &caption, const QString &text) {
    // exec blocks until the box closes, and the box is destroyed when the method returns.
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.setAccessibleName(caption);
    box.exec();
}

bool QtPlayerDialogs::Confirm(QWidget *parent, const QString &caption, const QString &text,
                              StartsOn startsOn) {
    // Built with no standard buttons, so the two buttons added below are the only answers.
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    // Alt+S and Alt+N answer whatever button has the focus.
    QPushButton *yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    // Escape clicks Não, so clickedButton names Não rather than nothing after Escape.
    box.setEscapeButton(no);
    box.setDefaultButton(startsOn == StartsOn::Yes ? yes : no);
    box.setAccessibleName(caption);
    box.exec();
    // Any close other than Sim, Escape included, returns false.
    return box.clickedButton() == yes;
}

int QtPlayerDialogs::Choose(QWidget *parent, const QString &caption, const QStringList &items,
                            int current, const std::function<void(const QString &)> &heard) {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto *list = new QListWidget(&dialog);
    // The screen reader names the list by the question, then reads the current item.
    list->setAccessibleName(caption);
    list->addItems(items);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Enter on an item chooses it; Escape closes the list, as in every dialog.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    // Connected before setCurrentRow, so the opening item also reaches heard. heard is held by
    // reference, which stays valid because exec finishes inside this call.
    QObject::connect(list, &QListWidget::currentTextChanged, &dialog, [&heard](const QString &t) {
        // An empty std::function is skipped.
        if (heard)
            heard(t);
    });
    // An out-of-range current leaves no row current, so OK then returns -1 as well.
    list->setCurrentRow(current);
    // The screen reader hears the item the list opens on, after its name.
    AnnounceCurrentItemOnFocus(list);
    list->setFocus();
    // Cancel, Escape or closing the window rejects the dialog and gives -1.
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

std::optional<QString> QtPlayerDialogs::AskText(QWidget *parent, const QString &caption,
                                                const QString &label, bool secret) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    if (secret) {
        dialog.setTextEchoMode(QLineEdit::Password);
        // The line edit is found as a child because QInputDialog gives no direct access to it. If
        // none is found, the length limit and the guard are skipped.
        if (auto *field = dialog.findChild<QLineEdit *>()) {
            field->setMaxLength(8);
            SecretFieldTexts::Guard(field);
        }
    }
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancelling gives nullopt, while an accepted empty field gives an empty text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtPlayerDialogs::SaveFileName(QWidget *parent, const QString &initialPath,
                                      const QString &filter, const QString &defaultSuffix) {
    QFileDialog dialog(parent, QStringLiteral("Salvar"), initialPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added only when the chosen name has none.
    dialog.setDefaultSuffix(defaultSuffix);
    // The labels are set explicitly rather than left to the toolkit's translation.
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Salvar"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    // value(0) gives an empty text even if selectedFiles is empty.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString QtPlayerDialogs::OpenFileName(QWidget *parent, const QString &initialPath,
                                      const QString &filter) {
    QFileDialog dialog(parent, QStringLiteral("Abrir"), initialPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile accepts only a file that exists when it is chosen.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
