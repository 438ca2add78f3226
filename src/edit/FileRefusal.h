#pragma once

#include "library/filing/PictureImport.h"

#include <QString>

namespace FileRefusal {

// Why a file is not taken into the library (PictureImport's verdict), in the window's words;
// empty for one that is taken.
QString whyNotTaken(const PictureImport::Verdict& verdict);

} // namespace FileRefusal
