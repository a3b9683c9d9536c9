#pragma once
// Scanner of WhatsApp chats: ChatStorage.sqlite of the app's shared group domain. Yields no
// records yet.
#include "Corvane/Operation/Scan/StubDatabaseScanner.h"

namespace Corvane {

class ScanWhatsApp final : public StubDatabaseScanner {
public:
    ScanWhatsApp() : StubDatabaseScanner(RI_CLASS_WHATSAPP, u"7c7fba66680ef796b916b067077cc246adacf01d") {}
};

} // namespace Corvane
