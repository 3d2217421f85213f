#pragma once

#include "Failure.h"
#include "WordDocument.h"

#include <functional>
#include <memory>
#include <vector>

// A document served by one of our engines that can hand itself to another: when a call fails
// with Failure::NativeRefused, `fallback` opens the same file in the other engine, the calls
// made so far are made again there, and every later call goes there too.
class FallbackWordDocument : public WordDocument {
public:
    using Fallback = std::function<std::shared_ptr<WordDocument>(const Failure& refusal)>;

    FallbackWordDocument(std::shared_ptr<WordDocument> native, Fallback fallback);

    void SetSeekView(int seekView) override;
    void SelectionWholeStory() override;
    void SelectionDelete() override;
    int HeaderFooterIndex() override;
    void SetKeepPageNumbers(bool keep) override;
    void NextHeaderFooter() override;
    void SetDifferentFirstPageHeaderFooter(bool on) override;
    int ProtectionType() override;
    void Unprotect() override;
    QString Name() override;

private:
    // Runs `call` on the current document, falling back once on a refusal; `replayed` says
    // whether the call is one that changes the document's state and is made again after a fallback.
    void run(const std::function<void(WordDocument&)>& call, bool replayed);

    std::shared_ptr<WordDocument> m_document;
    Fallback m_fallback;
    bool m_fellBack = false;
    std::vector<std::function<void(WordDocument&)>> m_made;
};
