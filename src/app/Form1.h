#pragma once

#include "Form1Environment.h"
#include "WindowPointer.h"

#include <QWidget>

#include <memory>

class BatchRun;
class FileListModel;
class FileListView;
class Form1BatchHost;
class OptionsPanel;
class ProgressBar;
class QPushButton;

// The program's one working window. Creating it runs the start-up sequence; closing it
// ends the program at once.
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

    void PushButton3_Click();
    void PushButton5_Click();
    void PushButton7_Click();
    bool RunInProgress() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void setTabOrder();
    void Form_Load();
    void OpenHomePageAtRandom();

    Form1Environment m_env;
    WindowPointer m_pointer;
    FileListModel* m_model = nullptr;
    OptionsPanel* m_options = nullptr;
    std::unique_ptr<Form1BatchHost> m_batchHost;
    std::unique_ptr<BatchRun> m_batchRun;
};
