#pragma once

#include <QProgressBar>

// A progress bar (0 to 100) that shows a caption of its own instead of a percentage.
class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QString text() const override { return m_caption; }
    void setText(const QString& caption);

private:
    QString m_caption;
};
