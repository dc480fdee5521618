// A COM object of the stand-in runtime: reference counted, answering for
// IUnknown and the interfaces listed (each the object's base or a base of
// one of them).
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

namespace standin {

template <typename Main>
class Object : public Main {
 public:
  explicit Object(std::initializer_list<IID> iids) : iids_(iids) {}
  virtual ~Object() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown);
    for (const IID& each : iids_) known = known || IsEqualIID(iid, each);
    if (!known) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<Main*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::vector<IID> iids_;
  std::atomic<ULONG> refs_{1};
};

// A text the caller frees with CoTaskMemFree, as WebView2 hands texts out.
inline LPWSTR coTaskText(const std::wstring& text) {
  auto* out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (out) {
    text.copy(out, text.size());
    out[text.size()] = L'\0';
  }
  return out;
}

}  // namespace standin
