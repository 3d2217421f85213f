#include "Form1BatchHost.h"

#include "FileListModel.h"
#include "Form1.h"
#include "OptionsPanel.h"
#include "ProgressBar.h"

#include <QCoreApplication>

Form1BatchHost::Form1BatchHost(Form1& form)
    : m_form(form)
{
}

UserInteraction& Form1BatchHost::ui() { return m_form.ui(); }
const OptionsView& Form1BatchHost::options() { return *m_form.options(); }
int Form1BatchHost::EntryCount() { return m_form.fileList()->EntryCount(); }
QString Form1BatchHost::EntryPath(int position) { return m_form.fileList()->EntryPath(position); }
void Form1BatchHost::setProgressValue(int percent) { m_form.ProgressBar1->setValue(percent); }
void Form1BatchHost::setProgressText(const QString& text) { m_form.ProgressBar1->setText(text); }

void Form1BatchHost::setBusyPointer(bool busy)
{
    m_form.pointer().set(busy ? WindowPointer::Hourglass : WindowPointer::Default);
}

void Form1BatchHost::letEventsRun()
{
    QCoreApplication::processEvents();
}
