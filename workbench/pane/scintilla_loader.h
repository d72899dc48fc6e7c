// The loader of the editor under QScintilla, which its installed headers do
// not declare: SCI_CREATELOADER gives one. It is Scintilla's public
// interface: three virtual methods in this order, with Scintilla's calling
// convention (__stdcall on Windows, the default elsewhere). A loader is a new
// document that no view shows yet, so another thread may fill it.
#pragma once

#include <cstddef>

#if defined(_WIN32)
#define MOLVEK_SCI_METHOD __stdcall
#else
#define MOLVEK_SCI_METHOD
#endif

namespace molvek {

class ScintillaLoader {
 public:
  // Abandons the load: the document goes.
  virtual int MOLVEK_SCI_METHOD Release() = 0;
  // Appends bytes; 0, or a status code (SC_STATUS_*) when it failed.
  virtual int MOLVEK_SCI_METHOD AddData(const char* data, std::ptrdiff_t length) = 0;
  // The document, with one reference of its own, for SCI_SETDOCPOINTER.
  virtual void* MOLVEK_SCI_METHOD ConvertToDocument() = 0;

 protected:
  ~ScintillaLoader() = default;
};

// The calls, made here only: the object is Scintilla's own loader class, of
// the same layout but another name, which the undefined-behaviour
// sanitizer's check of dynamic types would stop at.
#if defined(__GNUC__)
#define MOLVEK_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define MOLVEK_NO_VPTR_CHECK
#endif

MOLVEK_NO_VPTR_CHECK inline int ReleaseLoader(ScintillaLoader* loader) { return loader->Release(); }
MOLVEK_NO_VPTR_CHECK inline int AddToLoader(ScintillaLoader* loader, const char* data, std::ptrdiff_t length) {
  return loader->AddData(data, length);
}
MOLVEK_NO_VPTR_CHECK inline void* LoadedDocument(ScintillaLoader* loader) { return loader->ConvertToDocument(); }

}  // namespace molvek
