#pragma once

#include "OdfSample.h"
#include "TempDir.h"

#include <string>

// The two forms a sample is written in, for tests that run on both.
enum class SampleForm { Package, Flat };

inline const char* nameOf(SampleForm form)
{
    return form == SampleForm::Package ? "package" : "flat";
}

// Writes `sample` into `dir` in that form and returns its path.
inline std::string writeSample(
    const TempDir& dir, const OdfSample& sample, SampleForm form, const std::string& stem = "doc")
{
    const std::string path = dir.file(stem + (form == SampleForm::Package ? ".odt" : ".fodt"));
    if (form == SampleForm::Package)
        sample.writePackage(path);
    else
        sample.writeFlat(path);
    return path;
}
