/*
 * Runs a fresh Tfrmlog modally and copies back its name and code.
 */
#include "logindialog.h"

#include "frmlog.h"

int TKTLoginDialog::Execute(QWidget *parent) {
    Tfrmlog form(m_dialogs, m_browser, m_siteUrl, parent);
    form.exec();
    UserName = form.UserName;
    return form.UserCode;
}
