/*
 * Wires up the window's pointer and list mouse. Hover rules give the buttons the custom pointer,
 * and the window, the frames and Option1/Option2 the default one. ListMouse receives the list's
 * press, move and release, while dropped files and the sample button feed the list model. The
 * ListView1_ handlers only forward to ListMouse or AddDroppedPaths.
 */
#include "Form1.h"

#include "DroppedFiles.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "HoverPointerRules.h"
#include "ListMouse.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "SampleFiles.h"
#include "StepTrap.h"

#include <QGroupBox>
#include <QPushButton>

void Form1::connectPointersAndDrops()
{
    // Parented to the window, so it lives as long as the window does.
    m_hoverRules = new HoverPointerRules(m_pointer, this);
    for (QWidget* button : std::initializer_list<QWidget*> {
             PushButton1, PushButton3, m_options->PushButton4, PushButton5, PushButton6, PushButton7 })
        m_hoverRules->add(button, WindowPointer::Custom);
    // Option3 and Option4 get no rule, so moving over them keeps whatever pointer the last rule
    // set.
    for (QWidget* surface : std::initializer_list<QWidget*> { this, m_options->Frame1, m_options->Frame2,
             m_options->Frame3, m_options->Frame5, m_options->Option1, m_options->Option2 })
        m_hoverRules->add(surface, WindowPointer::Default);

    // The drag image is looked up in the application folder.
    m_listMouse
        = std::make_unique<ListMouse>(*ListView1, m_pointer, m_env.applicationFolder + QStringLiteral("/drag.ico"));
    connect(ListView1, &FileListView::mouseDown, this, [this] { ListView1_MouseDown(); });
    // Qt's pressed signal, sent when a mouse press lands on an item, serves as the item click.
    connect(ListView1, &FileListView::pressed, this, [this] { ListView1_ItemClick(); });
    connect(ListView1, &FileListView::mouseMove, this,
        [this](Qt::MouseButtons, const QPoint& pos) { ListView1_MouseMove(pos); });
    connect(ListView1, &FileListView::mouseUp, this, [this] { ListView1_MouseUp(); });
    // Queued, so the desktop's drag ends before a long folder walk starts.
    connect(
        ListView1, &FileListView::filesDropped, this,
        [this](const QStringList& paths) { ListView1_OLEDragDrop(paths); }, Qt::QueuedConnection);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
}

void Form1::ListView1_OLEDragDrop(const QStringList& paths)
{
    AddDroppedPaths(m_env.ui, *m_model, paths);
}

void Form1::ListView1_MouseDown()
{
    m_listMouse->MouseDown();
}

void Form1::ListView1_ItemClick()
{
    m_listMouse->ItemClick();
}

void Form1::ListView1_MouseMove(const QPoint& listPos)
{
    m_listMouse->MouseMove(listPos);
}

void Form1::ListView1_MouseUp()
{
    m_listMouse->MouseUp();
}

void Form1::PushButton1_Click()
{
    StepTrap trap(m_env.ui, label("PushButton1_Click"));
    trap.step(100, [&] { LoadSampleFiles(m_env.ui, *m_model, m_env.applicationFolder); });
}
