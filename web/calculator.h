#pragma once
// The entry's drop-down calculator: a panel over the page, against the
// entry, that never takes the focus; the entry keeps it and the form gets
// every key and press.

#include "host.h"

#include "brindelor/form/peers.h"

namespace brindelor::web {

class Entry;

class Calculator final : public form::PanelPeer, public Native, private Listener {
public:
    Calculator(Host& host, Entry& entry);

    bool isOpen() const override { return open_; }
    void popUp() override;
    void close() override;
    void refresh() override;

    // Whether a node of the page is part of the panel.
    bool contains(const val& node) const;

private:
    void handle(const std::string& type, val event) override;

    Entry& entry_;
    val panel_ = val::undefined();
    val display_ = val::undefined();
    val point_ = val::undefined();
    bool open_ = false;
};

} // namespace brindelor::web
