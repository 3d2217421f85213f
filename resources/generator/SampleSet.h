#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class SampleDocument;

// The sample documents that come with the program: an invented harbour trust's papers, each
// showing a different arrangement of headers and footers.
namespace SampleSet {
struct Sample {
    QString fileName;
    std::function<void(SampleDocument&)> build;
    QString title;
};
QList<Sample> samples();
// Writes every sample into folder; throws std::runtime_error naming the file that failed.
void writeAll(const QString& folder, const QImage& logo);
}
