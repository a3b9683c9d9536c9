#pragma once
// Scanner of messages: Library/SMS/sms.db of the home domain. Yields no records yet.
#include "Corvane/Operation/Scan/StubDatabaseScanner.h"

namespace Corvane {

class ScanMessage final : public StubDatabaseScanner {
public:
    ScanMessage() : StubDatabaseScanner(RI_CLASS_MESSAGE, u"3d0d7e5fb2ce288813306e4d4636395e047a3d28") {}
};

} // namespace Corvane
