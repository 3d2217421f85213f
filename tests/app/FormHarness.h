#pragma once

#include "FakeWord.h"
#include "Form1.h"
#include "ScriptedUserInteraction.h"

#include <QTemporaryDir>

#include <memory>

// A main window started under test: scripted dialogs, an empty application folder,
// and a home-page draw that never opens the page unless asked to.
struct FormHarness {
    FakeWordRegistration word;
    ScriptedUserInteraction ui;
    QTemporaryDir appFolder;
    std::unique_ptr<Form1> form;

    Form1& start(int draw = 1)
    {
        form.reset();
        word.script().calls.clear();
        form = std::make_unique<Form1>(Form1Environment { ui, appFolder.path(), [draw] { return draw; } });
        return *form;
    }
    ~FormHarness() { form.reset(); }
};
