// SPDX-License-Identifier: GPL-3.0-or-later
// The registered control library as ORB loads it: through the descriptor its check opened.
#include "platform/activex/registry.h"

#include <link.h>
#include <sys/stat.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/activex/module.h"
#include "tests/platform/forms/qt_app.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/trusted_dir.h"

namespace {

namespace fs = std::filesystem;

// The objects the loader knows by a descriptor's name.
int LoadedThroughDescriptors() {
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* n) {
            if (info->dlpi_name && std::string(info->dlpi_name).rfind("/proc/self/fd/", 0) == 0)
                ++*static_cast<int*>(n);
            return 0;
        },
        &count);
    return count;
}

TEST(ControlRegistry, TheRegisteredLibraryIsLoadedOnceThroughTheDescriptorItsCheckOpened) {
    ensureApp();
    testsupport::ScratchDir data{"orb-registry-"};
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path()));
    // A copy of the library of this build, in a folder only the reader can change, so that
    // this process has not loaded it by any other name.
    const testsupport::TrustedDir trusted;
    const std::string library = trusted.file("lib/libORBSoftB.so");
    fs::create_directories(trusted.file("lib"));
    fs::copy_file(ORB_CONTROL_DIR "/libORBSoftB.so", library);
    ::chmod(library.c_str(), 0644);
    const auto clsid = activex::GuidFromString("{A7602201-F4DD-11D1-876A-B1997113025E}");
    ASSERT_TRUE(clsid);
    ASSERT_TRUE(activex::RegisterControl("ORBSoftB.SoftCmd", *clsid, library));
    ASSERT_EQ(LoadedThroughDescriptors(), 0);

    std::string why;
    activex::IControl* first = activex::CreateControl("ORBSoftB.SoftCmd", &why);
    ASSERT_TRUE(first) << why;
    EXPECT_EQ(LoadedThroughDescriptors(), 1);
    // The library's code still knows its own file, by the name the reader registered.
    EXPECT_EQ(activex::ModulePath(*reinterpret_cast<void**>(first)), library);
    activex::IControl* second = activex::CreateControl("ORBSoftB.SoftCmd", &why);
    ASSERT_TRUE(second) << why;
    EXPECT_EQ(LoadedThroughDescriptors(), 1); // the same library, not loaded again
    second->Release();
    first->Release();
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
