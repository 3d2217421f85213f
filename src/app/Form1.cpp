/*
 * Builds the main window. It sizes the window and paints it white, links the batch run through
 * Form1BatchHost and centres the window. It then lays out the list, buttons, options panel and
 * progress bar in twips, sets the tab order, hooks up pointers and drops, and runs Form_Load.
 * Button clicks go to small handlers that pass the work to commands, the batch run or the list
 * model, mostly under a StepTrap label made by label().
 */
#include "Form1.h"

#include "AddAllFilesCommand.h"
#include "AddFilesCommand.h"
#include "AppIcon.h"
#include "BatchRun.h"
#include "CheckBox.h"
#include "FileListModel.h"
#include "FileListView.h"
#include "Form1BatchHost.h"
#include "ListMouse.h"
#include "OptionButton.h"
#include "OptionsPanel.h"
#include "OutputFolderCommand.h"
#include "ProgressBar.h"
#include "StepTrap.h"
#include "Twips.h"
#include "UserInteraction.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
QFont controlFont(double points)
{
    // Every control font is bold Arial; only the point size differs, 9 for the window and 11.25
    // for the large buttons.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QPushButton* makeButton(
    QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(controlFont(11.25));
    PlaceTwips(button, left, top, width, height);
    return button;
}

void paintWhite(QWidget* widget)
{
    // Black on the white, whatever roles the style paints the control with: a dark desktop
    // palette would otherwise write white on it, or paint its ground dark.
    QPalette palette = widget->palette();
    // Both the Window role and the widget's own background role are set, since a style may paint
    // the ground with either.
    for (const QPalette::ColorRole ground : { QPalette::Window, widget->backgroundRole() })
        palette.setColor(ground, Qt::white);
    for (const QPalette::ColorRole text : { QPalette::WindowText, widget->foregroundRole() }) {
        palette.setColor(QPalette::Active, text, Qt::black);
        palette.setColor(QPalette::Inactive, text, Qt::black);
        // Disabled text is drawn mid-grey rather than black, so a control that is switched off
        // still looks switched off.
        palette.setColor(QPalette::Disabled, text, QColor(0x80, 0x80, 0x80));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
}

QString Form1::label(const char* procedure)
{
    return QStringLiteral("Halvexa2021/08/31.Form1.") + QLatin1String(procedure);
}

Form1::Form1(Form1Environment env, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_env(std::move(env))
    , m_pointer(this)
{
    setObjectName(QStringLiteral("Form1"));
    setFont(controlFont(9));
    // The fixed size comes from the design's twips, so the window cannot be resized away from the
    // twip positions the controls are placed at.
    setFixedSize(TwipsToPixels(8040), TwipsToPixels(7935));
    paintWhite(this);
    // The seam is given this window before any step below can report through it.
    m_env.ui.setOwner(this);

    // The host only holds a reference to this window, so it can be made before the controls exist;
    // the batch run reaches the window only through it.
    m_batchHost = std::make_unique<Form1BatchHost>(*this);
    m_batchRun = std::make_unique<BatchRun>(*m_batchHost);
    // Centred before the start-up runs, so that what it reports stands over the window's place.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The order matters: the controls must exist before the tab order, pointer rules and Form_Load
    // touch them. Form_Load runs last, so every control it fills is already in place.
    buildControls();
    setTabOrder();
    connectPointersAndDrops();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    // The model and view are children of the window, which deletes them; the view shares m_pointer
    // with the rest of the window.
    m_model = new FileListModel(this);
    ListView1 = new FileListView(m_model, m_pointer, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    PlaceTwips(ListView1, 120, 120, 7800, 1575);

    PushButton3 = makeButton(this, "PushButton3", QStringLiteral("Add Word File(s)"), 120, 1780, 3840, 405);
    PushButton6
        = makeButton(this, "PushButton6", QStringLiteral("Add All Word File(s) In Folder"), 4080, 1780, 3840, 405);
    PushButton5 = makeButton(this, "PushButton5", QStringLiteral("Clear List"), 120, 2290, 3840, 405);
    PushButton1 = makeButton(this, "PushButton1", QStringLiteral("Load Sample/Example Files"), 4080, 2290, 3840, 405);

    m_options = new OptionsPanel(this, m_env.ui);
    m_options->PushButton4->setFont(controlFont(11.25));
    // The options panel's frames, check boxes and option buttons get the same white ground and
    // black text as the window.
    for (QWidget* w : std::initializer_list<QWidget*> { m_options->Frame1, m_options->Frame2, m_options->Frame5,
             m_options->Frame3, m_options->Check1, m_options->Check2, m_options->Option1, m_options->Option2,
             m_options->Option3, m_options->Option4 })
        paintWhite(w);

    PushButton7 = makeButton(this, "PushButton7", QStringLiteral("Start Removing"), 120, 6890, 7800, 405);
    ProgressBar1 = new ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setText(QStringLiteral("Progress Bar"));
    PlaceTwips(ProgressBar1, 120, 7410, 7800, 405);

    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Click(); });
    connect(PushButton5, &QPushButton::clicked, this, [this] { PushButton5_Click(); });
    connect(PushButton7, &QPushButton::clicked, this, [this] { PushButton7_Click(); });
    connect(PushButton6, &QPushButton::clicked, this, [this] {
        // Each path the command finds is appended to the list model.
        AddAllFilesCommand(m_env.ui, m_pointer, label("PushButton6_Click"), [this](const QString& path) {
            m_model->AppendPath(path);
        }).run();
    });
    connect(m_options->PushButton4, &QPushButton::clicked, this, [this] {
        // The chosen folder text goes into Text1, whose change handler in the options panel then
        // stores it as a setting.
        OutputFolderCommand(m_env.ui, label("PushButton4_Click"), [this](const QString& text) {
            m_options->Text1->setText(text);
        }).run();
    });
}

void Form1::setTabOrder()
{
    // The design's tab indices, lowest first; frames and the progress bar take no focus.
    const QList<QWidget*> order { ListView1, m_options->Check2, m_options->Check1, m_options->Option2,
        m_options->Option1, PushButton3, PushButton6, PushButton7, PushButton5, PushButton1, m_options->Option3,
        m_options->Option4, m_options->Text1, m_options->PushButton4 };
    // Chaining each pair of neighbours sets the whole order: 14 widgets take 13 calls.
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void Form1::PushButton3_Click()
{
    AddFilesByDialog(m_env.ui, *m_model);
}

void Form1::PushButton7_Click()
{
    // The marks of the last run go as the next one starts.
    if (!RunInProgress())
        m_model->clearMarks();
    // BatchRun's handler is called whether or not a run is going; what a press does during a run
    // is up to it.
    m_batchRun->PushButton7_Click();
}

bool Form1::RunInProgress() const
{
    return m_batchRun->RunInProgress();
}

void Form1::PushButton5_Click()
{
    StepTrap trap(m_env.ui, label("PushButton5_Click"));
    trap.step(100, [&] {
        // While the window pointer reports busy, the click does nothing, so the list is not
        // emptied under a command that is still working.
        if (!m_pointer.busy())
            m_model->ClearEntries();
    });
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing ends the program at once, even in the middle of a command that lets
    // events run: nothing after this point of ours may run.
    event->accept();
    m_env.ui.endApplication();
}
