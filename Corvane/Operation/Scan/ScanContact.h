#pragma once
// Scanner of contacts: Library/AddressBook/AddressBook.sqlitedb of the home domain. Yields no
// records yet.
#include "Corvane/Operation/Scan/StubDatabaseScanner.h"

namespace Corvane {

class ScanContact final : public StubDatabaseScanner {
public:
    ScanContact() : StubDatabaseScanner(RI_CLASS_CONTACT, u"31bb7ba8914766d4ba40d6dfb6113c8b614be442") {}
};

} // namespace Corvane
