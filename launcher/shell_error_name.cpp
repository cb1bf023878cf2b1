/*
 * Turns an opener's error number into its symbolic name with a fixed switch, for showing to the
 * user.
 */
#include "launcher/shell_error_name.h"

QString shellErrorName(int result) {
  switch (result) {
    case 0: return QStringLiteral("error 0");
    case 2: return QStringLiteral("ERROR_FILE_NOT_FOUND");
    case 3: return QStringLiteral("ERROR_PATH_NOT_FOUND");
    case 5: return QStringLiteral("SE_ERR_ACCESSDENIED");
    case 8: return QStringLiteral("SE_ERR_OOM");
    case 11: return QStringLiteral("ERROR_BAD_FORMAT");
    case 26: return QStringLiteral("SE_ERR_SHARE");
    case 27: return QStringLiteral("SE_ERR_ASSOCINCOMPLETE");
    case 28: return QStringLiteral("SE_ERR_DDETIMEOUT");
    case 29: return QStringLiteral("SE_ERR_DDEFAIL");
    case 30: return QStringLiteral("SE_ERR_DDEBUSY");
    case 31: return QStringLiteral("SE_ERR_NOASSOC");
    case 32: return QStringLiteral("SE_ERR_DLLNOTFOUND");
    // Success values are not filtered out: 42 would be reported as an unknown error too, so
    // compare with kShellErrorLimit before asking for a name.
    default: return QStringLiteral("unknown error #%0").arg(result);
  }
}
