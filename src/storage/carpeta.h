#pragma once

// The work folder, where the saved game and the extracted clips live.

#include <QString>

class QFileDevice;

namespace mirlavoz {

// Appends "/" unless the path ends in one; with pbolQuitarBarra, drops a
// trailing "/" instead. A backslash counts as a separator too.
QString fstrBarra(const QString& pstrPath, bool pbolQuitarBarra);

// The per-user work folder ending in "/", created (mode 0700) when missing;
// computed afresh on every call. Empty when there is no safe folder: it could
// not be made, or it is not a real directory of this user's.
QString fstrCarpeta();

// Forces what was written to a file in the work folder onto the disk. Some
// file systems report a full disk only then.
bool fbolAlDisco(QFileDevice& archivo);

}  // namespace mirlavoz
