// SPDX-License-Identifier: GPL-3.0-or-later
// The in-process server: the control object a host gets from the class factory, and the
// library's four entry points.
#include <atomic>

#include "ORBSoftB/softcmd.h"
#include "ORBSoftB/typelib.h"
#include "platform/activex/registry.h"

namespace orbsoftb {
namespace {

using namespace activex;

// Hands a host control objects and keeps the library loaded while they are in use.
// DllGetClassObject gives out the one static factory, whose CreateInstance makes a SoftCmdObject;
// that object passes lifecycle calls to the control's UserControl and turns dispatch ids into
// property calls on SoftCmd. g_objects counts living controls and g_locks the host's locks, and
// DllCanUnloadNow agrees to unloading only when both are 0.
std::atomic<int> g_objects{0};
std::atomic<int> g_locks{0};

// Lives by its reference count and owns the SoftCmd as a member, so the last Release also runs the
// control's termination.
class SoftCmdObject final : public IControl {
  public:
    SoftCmdObject() { ++g_objects; }
    ~SoftCmdObject() { --g_objects; }

    HRESULT QueryInterface(const IID& riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IControl) {
            *object = static_cast<IControl*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    // The count is kept in a local because refs_ is gone after the delete. The decrement is
    // atomic, so just one caller can see 0.
    ULONG Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT SetSite(ControlSite* site) override {
        control_.UserControl.setSite(site);
        return S_OK;
    }
    HRESULT InitNew() override {
        control_.UserControl.InitNew();
        return S_OK;
    }
    HRESULT Load(const PropertyBag& bag) override {
        control_.UserControl.Load(bag);
        return S_OK;
    }
    HRESULT Save(PropertyBag& bag) override {
        control_.UserControl.Save(bag);
        return S_OK;
    }
    QWidget* Window() override { return control_.UserControl.widget(); }
    HRESULT SetExtent(int width, int height) override {
        control_.UserControl.setExtent(width, height);
        return S_OK;
    }
    const TypeLibDesc& TypeLib() override { return orbsoftb::TypeLib(); }
    const CLSID& ClassId() override { return CLSID_SoftCmd; }

    // Searches the three property kinds together, so a name is found whichever way it will be
    // used. A null id just asks whether the name exists.
    HRESULT GetIDOfName(std::string_view name, DISPID* id) override {
        const MemberDesc* m =
            FindMember(SoftCmdInterface(), name,
                       INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF);
        if (!m) return DISP_E_UNKNOWNNAME;
        if (id) *id = m->memid;
        return S_OK;
    }

    // The type library description is asked first whether the member allows this kind of call.
    // Then a read must come without arguments and a write with exactly one, the new value, so
    // args[0] is valid in every setter below.
    HRESULT Invoke(DISPID id, InvokeKind kind, std::span<Variant> args, Variant* result) override {
        if (!FindMember(SoftCmdInterface(), id, kind)) return DISP_E_MEMBERNOTFOUND;
        const bool get = kind == INVOKE_PROPERTYGET;
        if (get ? !args.empty() : args.size() != 1) return DISP_E_BADPARAMCOUNT;
        try {
            Variant out;
            SoftCmd& c = control_;
            switch (id) {
            case DISPID_ToolTipText:
                // The assignment is cast to void so that both arms of the conditional have the
                // same type as the setter call.
                get ? void(out = c.ToolTipText()) : c.setToolTipText(args[0].toString());
                break;
            case DISPID_PlaySounds:
                get ? void(out = Variant::Boolean(c.PlaySounds()))
                    : c.setPlaySounds(args[0].toBoolean());
                break;
            case DISPID_MaskColor:
                get ? void(out = Variant(c.MaskColor()))
                    : c.setMaskColor(static_cast<OLE_COLOR>(args[0].toLong()));
                break;
            case DISPID_UseMaskColor:
                get ? void(out = Variant::Boolean(c.UseMaskColor()))
                    : c.setUseMaskColor(args[0].toBoolean());
                break;
            case DISPID_BACKCOLOR:
                get ? void(out = Variant(c.BackColor()))
                    : c.setBackColor(static_cast<OLE_COLOR>(args[0].toLong()));
                break;
            case DISPID_Picture:
                get ? void(out = Variant(c.Picture())) : c.setPicture(args[0].toPicture());
                break;
            case DISPID_URLPicture:
                get ? void(out = c.URLPicture()) : c.setURLPicture(args[0].toString());
                break;
            case DISPID_ENABLED:
                get ? void(out = Variant::Boolean(c.Enabled())) : c.setEnabled(args[0].toBoolean());
                break;
            default:
                return DISP_E_MEMBERNOTFOUND;
            }
            // Reached only when the getter did not raise, so the caller's result is untouched
            // after an error.
            if (get && result) *result = out;
            return S_OK;
        } catch (const RuntimeError& e) {
            // A type mismatch keeps its own code, which lets the host tell an unsuitable value
            // from a member that failed.
            return e.Number == errTypeMismatch ? DISP_E_TYPEMISMATCH : DISP_E_EXCEPTION;
        }
    }

  private:
    // Starts at 1 for the creator, which has to release that reference itself.
    std::atomic<ULONG> refs_{1};
    SoftCmd control_;
};

class Factory final : public IClassFactory {
  public:
    HRESULT QueryInterface(const IID& riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // One factory for the library's life: references don't own it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    // The new object starts with one reference. If the interface is found the count goes 1, 2, 1
    // and the host holds the last one; if not, it goes from 1 to 0, Release deletes the object and
    // *object stays null.
    HRESULT CreateInstance(IUnknown* outer, const IID& riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* created = new SoftCmdObject;
        const HRESULT hr = created->QueryInterface(riid, object);
        created->Release();
        return hr;
    }
    // Lets a host keep the library loaded while no control exists; the static factory does not
    // count in g_objects.
    HRESULT LockServer(int lock) override {
        lock ? ++g_locks : --g_locks;
        return S_OK;
    }
};

Factory g_factory;

} // namespace
} // namespace orbsoftb

using namespace activex;

extern "C" __attribute__((visibility("default"))) HRESULT
DllGetClassObject(const CLSID* rclsid, const IID* riid, void** object) {
    if (!rclsid || !riid || !object) return E_POINTER;
    *object = nullptr;
    if (!(*rclsid == orbsoftb::CLSID_SoftCmd)) return CLASS_E_CLASSNOTAVAILABLE;
    return orbsoftb::g_factory.QueryInterface(*riid, object);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return orbsoftb::g_objects == 0 && orbsoftb::g_locks == 0 ? S_OK : S_FALSE;
}

// Passes an address inside this library to ModulePath and registers the path it returns; with an
// empty path nothing is registered.
extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    const std::string path = ModulePath(reinterpret_cast<const void*>(&DllRegisterServer));
    if (path.empty()) return SELFREG_E_CLASS;
    return RegisterControl(orbsoftb::kProgId, orbsoftb::CLSID_SoftCmd, path) ? S_OK
                                                                             : SELFREG_E_CLASS;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    return UnregisterControl(orbsoftb::kProgId) ? S_OK : SELFREG_E_CLASS;
}
