/*
 * Implements OptionsView with public fields that the getters return unchanged, so a test sets a
 * field and the removal code sees it. By default, headers and footers are removed on all pages and
 * saved into folder, which starts empty.
 */
#pragma once

#include "OptionsView.h"

// Options a test sets directly.
struct FakeOptions : OptionsView {
    bool headers = true, footers = true, all = true, firstOnly = false, toFolder = true, beside = false;
    bool keepNumbers = false;
    QString folder;

    bool removeHeaders() const override { return headers; }
    bool removeFooters() const override { return footers; }
    bool allPages() const override { return all; }
    bool firstPageOnly() const override { return firstOnly; }
    bool saveToFolder() const override { return toFolder; }
    QString outputFolder() const override { return folder; }
    bool saveBesideOriginal() const override { return beside; }
    bool keepPageNumbers() const override { return keepNumbers; }
};
