#pragma once

#include "CliRequest.h"
#include "OptionsView.h"

#include <QHash>

// The options view the removal and the batch run read, answered from the command line.
class CliOptions : public OptionsView {
public:
    explicit CliOptions(const CliRequest& request);
    const CliRequest& request() const { return m_request; }

    bool removeHeaders() const override;
    bool removeFooters() const override;
    bool allPages() const override;
    bool firstPageOnly() const override;
    bool saveToFolder() const override;
    QString outputFolder() const override; // with "/" at its end, as the window's box holds it
    bool saveBesideOriginal() const override;
    // With --keep-tree, a document's own folder under the output folder, else the output folder.
    QString outputFolderFor(const QString& document) const override;
    bool keepPageNumbers() const override;

    // Where under the output folder a document's result goes ("" for the top), for --keep-tree.
    void place(const QString& document, const QString& relativeFolder);
    QString placeOf(const QString& document) const { return m_places.value(document); }

private:
    const CliRequest& m_request;
    QHash<QString, QString> m_places; // document -> folder relative to the output folder
};
