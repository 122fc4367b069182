// SPDX-License-Identifier: GPL-3.0-or-later
// The library as a host meets it: type library, resources, registration and the factory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>

#include "ORBSoftB/typelib.h"
#include "platform/activex/module.h"
#include "platform/activex/registry.h"
#include "platform/files/trust.h"
#include "tests/ORBSoftB/site.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/trusted_dir.h"

// Meets the control library as a host does, through its type descriptions, its toolbox bitmap, the
// control registry and the class factory. The exported entry points are declared by hand and
// called by their C names. The type library tests only read descriptions, while the Registration
// fixture points XDG_DATA_HOME at a scratch folder so that registering does not touch the reader's
// own data. In the life cycle test the order matters: register, look up, create, use, release,
// unregister, with DllCanUnloadNow telling at each stage whether something still holds the
// library.
extern "C" activex::HRESULT DllRegisterServer();
extern "C" activex::HRESULT DllUnregisterServer();
extern "C" activex::HRESULT DllCanUnloadNow();
extern "C" activex::HRESULT DllGetClassObject(const activex::CLSID*, const activex::IID*, void**);

namespace {

using namespace activex;

TEST(SoftCmdTypeLib, LibraryInterfacesAndClass) {
    const TypeLibDesc& lib = orbsoftb::TypeLib();
    EXPECT_EQ(lib.name, "ORBSoftB");
    EXPECT_EQ(lib.helpString, "ORB Soft Button Control");
    EXPECT_EQ(GuidToString(lib.libid), "{A7602203-F4DD-11D1-876A-B1997113025E}");
    EXPECT_EQ(lib.majorVersion, 1);
    EXPECT_EQ(lib.minorVersion, 0);
    EXPECT_EQ(lib.lcid, 0x0409u);

    const TypeInfoDesc* coclass = FindType(lib, orbsoftb::CLSID_SoftCmd);
    // Everything below reads through this pointer, so the test stops here if the class is not
    // described.
    ASSERT_TRUE(coclass);
    EXPECT_EQ(coclass->kind, TypeKind::CoClass);
    EXPECT_EQ(GuidToString(coclass->guid), "{A7602201-F4DD-11D1-876A-B1997113025E}");
    // Both lookups ask for a default; the source flag alone separates the interface the control
    // implements from the one through which it raises events.
    const TypeInfoDesc* iface = ImplementedType(lib, *coclass, IMPLTYPEFLAG_FDEFAULT);
    const TypeInfoDesc* source =
        ImplementedType(lib, *coclass, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    ASSERT_TRUE(iface && source);
    EXPECT_EQ(iface->name, "_SoftCmd");
    EXPECT_EQ(GuidToString(iface->guid), "{A7602200-F4DD-11D1-876A-B1997113025E}");
    // Masked to the three flags that matter here, so further flags on the interface would not fail
    // the test.
    EXPECT_EQ(iface->flags & (TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE),
              TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE);
    EXPECT_EQ(source->name, "__SoftCmd");
    EXPECT_EQ(GuidToString(source->guid), "{A7602202-F4DD-11D1-876A-B1997113025E}");
    EXPECT_TRUE(source->flags & TYPEFLAG_FHIDDEN);
    for (const TypeInfoDesc* t : {coclass, iface, source})
        EXPECT_EQ(t->helpString, "Soft Button Control");
}

TEST(SoftCmdTypeLib, PropertiesInSlotOrderPutBeforeGet) {
    // In the order the members must have. The negative ids are the standard ones for BackColor and
    // Enabled, which let a host find these properties in any control; the others belong to this
    // library and count down to 0x68030000.
    struct Expected {
        const char* name;
        DISPID id;
        const char* param;
        const char* attributes;
    } expected[] = {
        {"ToolTipText", 0x68030005, "sToolTip", ""},
        {"PlaySounds", 0x68030004, "bPlaySounds", ";Behavior"},
        {"MaskColor", 0x68030003, "clrMaskColor", "StandardColor;Appearance"},
        {"UseMaskColor", 0x68030002, "bUseMaskColor", ";Appearance"},
        {"BackColor", -501, "clrBackColor", ""},
        {"Picture", 0x68030001, "picPicture", "StandardPicture;Appearance"},
        {"URLPicture", 0x68030000, "Url", ""},
        {"Enabled", -514, "bEnabled", ""},
    };
    const auto members = orbsoftb::SoftCmdInterface().members;
    // Eight properties with a put and a get each. The size is asserted first because the loop
    // indexes up to 15.
    ASSERT_EQ(members.size(), 16u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i].name);
        // Property i has its put at 2i and its get at 2i + 1: Picture, with i = 5, is at 10 and
        // 11.
        const MemberDesc& put = members[2 * i];
        const MemberDesc& get = members[2 * i + 1];
        EXPECT_EQ(put.name, expected[i].name);
        EXPECT_EQ(get.name, expected[i].name);
        EXPECT_EQ(put.memid, expected[i].id);
        EXPECT_EQ(get.memid, expected[i].id);
        // Picture is an object and is assigned by reference; the other properties are put by
        // value.
        EXPECT_EQ(put.kind, i == 5 ? INVOKE_PROPERTYPUTREF : INVOKE_PROPERTYPUT);
        EXPECT_EQ(get.kind, INVOKE_PROPERTYGET);
        ASSERT_EQ(put.params.size(), 1u);
        EXPECT_EQ(put.params[0].name, expected[i].param);
        EXPECT_EQ(put.attributes, expected[i].attributes);
        EXPECT_FALSE(put.helpString.empty());
    }
    // Member 10 is the put half of Picture. The text is compared exactly, including its two spaces
    // before "on".
    EXPECT_EQ(members[10].helpString, "Returns or sets a graphic to be displayed  on the control.");
}

TEST(SoftCmdTypeLib, EventsWithTheirArgumentsByReference) {
    const auto events = orbsoftb::SoftCmdEvents().members;
    const char* names[] = {"Click", "MouseUp", "MouseDown", "MouseMove", "PopUp"};
    ASSERT_EQ(events.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        // Event ids count from 1 while the array counts from 0.
        EXPECT_EQ(events[i].memid, i + 1);
        EXPECT_EQ(events[i].name, names[i]);
        const bool mouse = i >= 1 && i <= 3;
        // Indices 1 to 3 are the mouse events with four arguments; Click at 0 and PopUp at 4 have
        // none. Asserting the size first keeps the indexing below within bounds.
        ASSERT_EQ(events[i].params.size(), mouse ? 4u : 0u);
        if (mouse) {
            EXPECT_EQ(events[i].params[0].vt, VT_I2 | VT_BYREF);
            EXPECT_EQ(events[i].params[1].vt, VT_I2 | VT_BYREF);
            EXPECT_EQ(events[i].params[2].vt, VT_R4 | VT_BYREF);
            EXPECT_EQ(events[i].params[3].vt, VT_R4 | VT_BYREF);
        }
    }
}

TEST(SoftCmdTypeLib, ToolboxBitmapIsResource30000) {
    const BitmapResource* r = FindBitmapResource(orbsoftb::LibraryInstance(), 30000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 16);
    EXPECT_EQ(r->height, 15);
    EXPECT_EQ(r->bitsPerPixel, 8);
    gdi::HBITMAP bmp = LoadBitmapA(orbsoftb::LibraryInstance(), 30000);
    EXPECT_EQ(gdi::BitmapImage(bmp).size(), QSize(16, 15));
    // The loaded bitmap is a new GDI object owned by the caller, so it is deleted here.
    gdi::DeleteObject(bmp);
    EXPECT_FALSE(LoadBitmapA(orbsoftb::LibraryInstance(), 30001));
}

// Gives each test an empty control registry by redirecting the data folder, and puts the saved
// value back afterwards. The scratch folder is a member, so it already exists when the constructor
// body reads its path and is still there when the destructor body runs.
class Registration : public testing::Test {
  protected:
    Registration() : app() {
        saved_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.path()));
    }
    ~Registration() override { qputenv("XDG_DATA_HOME", saved_); }
    AppGuard app;
    testsupport::ScratchDir dir;
    QByteArray saved_;
};

TEST_F(Registration, RegisterLookUpCreateThroughTheFactoryAndUnregister) {
    // Shows that the scratch registry starts empty, so the entry found later must come from
    // DllRegisterServer.
    ASSERT_FALSE(LookupControl(orbsoftb::kProgId));
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(ControlRegistryPath(), dir.path() + "orb/controls.ini");
    const auto entry = LookupControl(orbsoftb::kProgId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->clsid, orbsoftb::CLSID_SoftCmd);
    EXPECT_EQ(std::filesystem::path(entry->library).filename(), "libORBSoftB.so");
    // A build tree that others can change cannot register its library: a second name for the
    // same file in a folder of the reader's own stands in for it.
    const testsupport::TrustedDir trusted;
    // A hard link needs both names on one file system. If link fails, the condition is false and
    // the first registration stays as it is.
    if (!files::CheckTrusted(entry->library, files::TrustFor::Load).trusted() &&
        ::link(entry->library.c_str(), trusted.file("libORBSoftB.so").c_str()) == 0) {
        ASSERT_TRUE(RegisterControl(orbsoftb::kProgId, orbsoftb::CLSID_SoftCmd,
                                    trusted.file("libORBSoftB.so")));
    }

    // Registering and looking up leave nothing alive in the library; the answer changes to S_FALSE
    // only once a control exists.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    IControl* c = CreateControl(orbsoftb::kProgId);
    ASSERT_TRUE(c);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    softbtest::RecordingSite site;
    c->SetSite(&site);
    c->InitNew();
    DISPID id = 0;
    // Asked for in lower case although the member is named Enabled: names are matched without
    // regard to case.
    ASSERT_EQ(c->GetIDOfName("enabled", &id), S_OK);
    EXPECT_EQ(id, DISPID_ENABLED);
    Variant v = Variant::Boolean(false);
    // The value is written and read back through Invoke alone, the way a host without the C++
    // class would do it.
    EXPECT_EQ(c->Invoke(id, INVOKE_PROPERTYPUT, std::span<Variant>(&v, 1), nullptr), S_OK);
    Variant got;
    EXPECT_EQ(c->Invoke(id, INVOKE_PROPERTYGET, {}, &got), S_OK);
    EXPECT_EQ(got.toBoolean(), VARIANT_FALSE);
    // A string that is neither a number nor a truth value cannot become a Boolean, so the put must
    // report a type mismatch.
    Variant text("abc");
    EXPECT_EQ(c->Invoke(DISPID_ENABLED, INVOKE_PROPERTYPUT, std::span<Variant>(&text, 1), nullptr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(c->GetIDOfName("Caption", &id), DISP_E_UNKNOWNNAME);
    c->Release();
    // Releasing the only control must bring the count back to zero, or a host could never unload
    // the library.
    EXPECT_EQ(DllCanUnloadNow(), S_OK);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    EXPECT_FALSE(LookupControl(orbsoftb::kProgId));
}

TEST_F(Registration, TheFactoryServesOnlyItsClassAndNoAggregation) {
    void* p = nullptr;
    // An interface id serves as a class id that this library certainly does not offer.
    const CLSID other = IID_IDispatch;
    EXPECT_EQ(DllGetClassObject(&other, &IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
    ASSERT_EQ(DllGetClassObject(&orbsoftb::CLSID_SoftCmd, &IID_IClassFactory, &p), S_OK);
    auto* factory = static_cast<IClassFactory*>(p);
    void* obj = nullptr;
    // A non-null outer object asks for aggregation. The factory passes itself because any object
    // will do for a request that is to be refused.
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IControl, &obj),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &obj), E_NOINTERFACE);
    // A lock keeps the library loaded even though no control exists. It is undone before the
    // release so that no count is left over for later tests.
    factory->LockServer(1);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    factory->LockServer(0);
    factory->Release();
}

TEST_F(Registration, AnUnregisteredControlComesFromTheControlDirectories) {
    // Nothing is registered in this test's scratch folder, so the control can only be found by
    // searching the directory added here.
    AddControlDirectory(ORB_CONTROL_DIR);
    IControl* c = CreateControl("ORBSoftB.SoftCmd");
    ASSERT_TRUE(c);
    c->Release();
    EXPECT_FALSE(CreateControl("NoSuchLib.Thing"));
}

// A registered library is outside input that picks code to run: one that someone else could
// change or swap is not loaded, and what was refused and why comes back for the reader.
TEST_F(Registration, ARegisteredLibraryOthersCouldChangeIsNotLoaded) {
    const testsupport::TrustedDir trusted;
    const std::string planted = dir.write("libPlanted.so", "not a library"); // under /tmp
    // The file itself is writable by its owner only; what makes it unacceptable is the folder,
    // opened to everyone on the next line.
    const std::string everyone = trusted.write("everyone/libPlanted.so", "x", 0644);
    ::chmod(trusted.file("everyone").c_str(), 0777);
    const std::string writable = trusted.write("libWritable.so", "x", 0666);
    const std::string garbage = trusted.write("libGarbage.so", "not a library", 0644);
    // Resolved through any symbolic links, because the expected message names the real folder.
    const std::string tmp = std::filesystem::canonical(std::filesystem::temp_directory_path());
    struct Case {
        const char* name;
        std::string library;
        std::string why;
    } cases[] = {
        {"under_the_shared_temporary_folder", planted,
         "the registered " + planted + " is not loaded: " + tmp +
             " is a shared folder that every user can add to"},
        {"in_a_folder_everyone_can_write", everyone,
         "the registered " + everyone + " is not loaded: " + trusted.file("everyone") +
             " can be changed by every user"},
        {"writable_by_everyone", writable,
         "the registered " + writable + " is not loaded: " + writable +
             " can be changed by every user"},
        {"relative", "relative/libPlanted.so",
         "the registered relative/libPlanted.so is not loaded: \"relative/libPlanted.so\" is "
         "not a full path from /"},
        // Trusted, so it is opened and handed to the loader, which names it by its own name.
        {"not_a_library", garbage, garbage + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering succeeds even for these libraries; the refusal comes when the control is
        // created. The same name is used throughout, so each case replaces the entry before it.
        ASSERT_TRUE(RegisterControl("Planted.Thing", orbsoftb::CLSID_SoftCmd, c.library));
        std::string why;
        EXPECT_FALSE(CreateControl("Planted.Thing", &why));
        // rfind with position 0 can match only at the very start, so the explanation must begin
        // with the expected text; whatever follows is free.
        EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
        // After the refusal the search goes on through the control directories, and the message
        // reports that they have no such library either.
        EXPECT_NE(why.find("no libPlanted.so in "), std::string::npos) << why;
        // The reader must be shown the file's own name, not a path through an open descriptor,
        // which would mean nothing to them.
        EXPECT_EQ(why.find("/proc/self/fd"), std::string::npos) << why;
    }
}

} // namespace
