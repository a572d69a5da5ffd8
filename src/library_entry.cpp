// The shared library is the core archive linked whole; this unit only gives the
// library target a source of its own.
namespace osp {
int libraryEntryAnchor() { return 0; }
}
