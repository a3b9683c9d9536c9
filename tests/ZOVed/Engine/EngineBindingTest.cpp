// Binding the engine library: the built engine resolves all 13 exports; a library that is missing,
// or that lacks the exports, binds nothing. This test's program folder holds no engine, so the
// program's own loader must fail there.
#include "ZOVed/Engine/EngineApi.h"
#include "ZOVed/Engine/EngineBinding.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <dlfcn.h>

namespace ZOVed {

class EngineBindingTest : public QObject {
    Q_OBJECT

private slots:
    void theBuiltEngineResolvesAllThirteenExports()
    {
        void* library = Lib_LoadDLLApis(CORVANE_LIBRARY_PATH);
        QVERIFY(library != nullptr);
        QVERIFY(Lib_GetDeviceState && Lib_AsyncStopScanRI && Lib_AsyncScanVozeradoInfos && Lib_ScanVozeradoInfos);
        QVERIFY(Lib_AbortAMBackUpImmediately && Lib_StartAMBackUp && Lib_GetItemsOfDeviceDir && Lib_GetDeviceInfoMap);
        QVERIFY(Lib_StartListening && Lib_GetGuiCallbacksPtr && Lib_GetFreeBufferFunc && Lib_Terminate);
        QVERIFY(Lib_Initialize);
        dlclose(library);
    }

    void aLibraryWithoutTheExportsBindsNothing()
    {
        Lib_Initialize = nullptr;
        QCOMPARE(Lib_LoadDLLApis(LIBRARY_WITHOUT_EXPORTS), nullptr);
        QVERIFY(Lib_Initialize == nullptr);
    }

    void aMissingLibraryBindsNothing()
    {
        QCOMPARE(Lib_LoadDLLApis(QDir::temp().filePath("no-such-folder/libCorvane.so")), nullptr);
    }

    void theLoaderLooksInTheProgramFolderOnly()
    {
        QCOMPARE(EngineLibraryPath(), QDir(QCoreApplication::applicationDirPath()).filePath("libCorvane.so"));
        QVERIFY(!QFile::exists(EngineLibraryPath()));
        QVERIFY(!g_LoadLib());
        QCOMPARE(g_hDll, nullptr);
        QVERIFY(g_pfnLibFreePersistentBuffer == nullptr);
    }
};

} // namespace ZOVed

QTEST_GUILESS_MAIN(ZOVed::EngineBindingTest)
#include "EngineBindingTest.moc"
