#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// A small Word document written as WordprocessingML: sections of body paragraphs, each
// section with headers and footers of its own, and an optional logo that stories can show.
class SampleDocument {
public:
    enum class Kind { Header, Footer };
    enum class Slot { Default, First, Even };

    explicit SampleDocument(QString title);

    void setEvenAndOddHeaders(bool on) { m_evenAndOdd = on; }
    void setLogo(const QImage& logo);

    void title(const QString& text);
    void heading(const QString& text);
    void paragraph(const QString& text);
    void pageBreak();

    // The current section's story of that kind and slot, made of paragraphs built below.
    void story(Kind kind, Slot slot, const QString& paragraphs);
    void differentFirstPage() { m_sections.last().titlePage = true; }
    // Ends the current section; what follows starts on a new page.
    void nextSection();

    // Throws std::runtime_error naming the file when it cannot be written.
    void save(const QString& path) const;

    // Building blocks of stories.
    static QString run(const QString& text, bool bold = false, int halfPoints = 0, const QString& colour = {});
    static QString tab();
    static QString field(const QString& instruction); // PAGE, NUMPAGES
    // The logo, inline, the given width in centimetres; needs setLogo.
    QString logo(double widthCm) const;
    // A paragraph of style (Header or Footer); ruled draws a line under it.
    static QString storyParagraph(const QString& style, const QString& runs, bool ruled = false);

private:
    struct Story {
        Kind kind;
        Slot slot;
        QString paragraphs;
    };
    struct Section {
        QString body;
        QList<Story> stories;
        bool titlePage = false;
    };

    QString sectionProperties(const Section& section, int firstStory) const;
    QByteArray documentPart() const;
    QByteArray contentTypes() const;
    QByteArray documentRelationships() const;

    QString m_title;
    QList<Section> m_sections { Section {} };
    bool m_evenAndOdd = false;
    QByteArray m_logoPng;
    QSize m_logoSize;
};
