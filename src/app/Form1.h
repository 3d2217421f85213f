#pragma once

#include "Form1Environment.h"
#include "WindowPointer.h"

#include <QWidget>

#include <memory>

class BatchRun;
class FileListModel;
class FileListView;
class Form1BatchHost;
class HoverPointerRules;
class ListMouse;
class OptionsPanel;
class ProgressBar;
class QPushButton;
class SkinComponent;

// The program's one working window. Creating it runs the start-up sequence; closing it
// ends the program at once.
//
// Names follow the program's original design so that reports can be traced: the window is Form1,
// its controls keep their numbered names (PushButton7, Text1, ...), its procedures are named after
// control and event (PushButton7_Click), and each reporting procedure numbers its steps and
// reports under a label such as "Halvexa2021/08/31.Form1.PushButton7_Click" (see label()) or
// "Halvexa2021/08/31.Word1.ClearHeaderFromFile". An error report's label and step number lead to
// the line that failed; keep them as they are.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Form1Environment env, QWidget* parent = nullptr);
    ~Form1() override;

    static QString productName() { return QStringLiteral("Clerestine"); }
    static QString homePageAddress() { return QStringLiteral("https://clerestine.example/"); }
    static QString label(const char* procedure);

    WindowPointer& pointer() { return m_pointer; }
    FileListModel* fileList() const { return m_model; }
    OptionsPanel* options() const { return m_options; }
    UserInteraction& ui() const { return m_env.ui; }
    const QString& applicationFolder() const { return m_env.applicationFolder; }

    FileListView* ListView1 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton5 = nullptr;
    QPushButton* PushButton6 = nullptr;
    QPushButton* PushButton7 = nullptr;
    ProgressBar* ProgressBar1 = nullptr;
    std::shared_ptr<SkinComponent> SkinFramework1; // made by the start-up when the skin file is there

    void PushButton1_Click();
    void PushButton3_Click();
    void PushButton5_Click();
    void PushButton7_Click();
    bool RunInProgress() const;

    void ListView1_OLEDragDrop(const QStringList& paths);
    void ListView1_MouseDown();
    void ListView1_ItemClick();
    void ListView1_MouseMove(const QPoint& listPos);
    void ListView1_MouseUp();
    const ListMouse& listMouse() const { return *m_listMouse; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setTabOrder();
    void connectPointersAndDrops();
    void Form_Load();
    void OpenHomePageAtRandom();

    Form1Environment m_env;
    WindowPointer m_pointer;
    FileListModel* m_model = nullptr;
    OptionsPanel* m_options = nullptr;
    std::unique_ptr<Form1BatchHost> m_batchHost;
    std::unique_ptr<BatchRun> m_batchRun;
    std::unique_ptr<ListMouse> m_listMouse;
    HoverPointerRules* m_hoverRules = nullptr;
};
