#pragma once

#include <QtCore/QString>

// The name shown for a document opener's error result (32 or less).
QString shellErrorName(int result);
