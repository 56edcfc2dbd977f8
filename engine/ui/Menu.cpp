/*
 * Lets one touch pick, highlight and fire an item among a menu's children. The menu's listener
 * finds the item under the touch, calls selected and unselected as the finger moves, and calls
 * activate when it lifts. Sprite items answer those calls by choosing which of their pictures is
 * visible. The menu keeps a reference to the highlighted item for the length of the touch, so
 * removing it meanwhile leaves no dangling pointer.
 */
#include "engine/ui/Menu.h"

namespace engine {

// ---------------------------------------------------------------- items

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

// Does nothing when disabled or without a callback, also when called directly and not through a
// menu.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may replace the scene or remove the item
    // Runs a copy, because the callback may call setCallback on this item and so destroy the
    // stored function while it is running.
    auto callback = callback_;
    callback(this);
}

void MenuItem::collectFacts(NodeFacts& facts) const { facts.enabled = enabled_; }

// Any of the three images may be null; an item without a normal image has zero size and shows
// nothing until pressed or disabled.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    auto* item = createNode<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again must not remove and re-add it, as the removal could release its
    // last reference.
    if (slot == image) return;
    if (slot) removeChild(slot);
    slot = image;
    if (image) {
        // All pictures share the item's bottom-left corner, so swapping them does not shift the
        // item if their sizes match.
        image->setAnchorPoint({0, 0});
        image->setPosition({0, 0});
        image->setColor(color());
        image->setOpacity(opacity());
        addChild(image);
    }
    // Also needed when the image is null: the normal picture may have to reappear in place of the
    // one just removed.
    updateImagesVisibility();
}

// The touch area follows the normal image only; larger selected or disabled pictures do not widen
// it.
void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    setContentSize(image ? image->contentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

// At most one picture is visible, with disabled before selected before normal. A state whose
// picture is missing falls back: a pressed item without a selected image keeps showing the normal
// one.
void MenuItemSprite::updateImagesVisibility() {
    bool pressed = isSelected() && selected_;
    bool greyed = !isEnabled() && disabled_;
    if (normal_) normal_->setVisible(!pressed && !greyed);
    if (selected_) selected_->setVisible(pressed && !greyed);
    if (disabled_) disabled_->setVisible(greyed);
}

// The base call comes first because the visibility update reads the flag it sets; selected and
// unselected follow the same order.
void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

// Applied to the hidden pictures too, so that they match when a change of state reveals them.
void MenuItemSprite::setColor(Color color) {
    Node::setColor(color);
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setColor(color);
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    for (Node* image : {normal_, selected_, disabled_})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::collectFacts(NodeFacts& facts) const {
    MenuItem::collectFacts(facts);
    // A normal image that is not a Sprite has no texture name to report, so the field is left as
    // it was.
    if (auto* sprite = dynamic_cast<Sprite*>(normal_)) facts.texture = sprite->textureName();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = createNode<MenuItemImage>();
    item->setNormalImage(Sprite::create(normal));
    // An empty name creates no sprite, which leaves the normal picture to stand in for that state.
    if (!selected.empty()) item->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    item->setCallback(std::move(callback));
    return item;
}

// ---------------------------------------------------------------- menu

Menu* Menu::create() { return createNode<Menu>(); }

// Null entries are skipped, so a caller can pass optional items without checking them.
Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch) {
        // Checked only when the touch begins; disabling the menu later does not interrupt a touch
        // it has already taken.
        if (!enabled_ || !shownInTree()) return false;
        MenuItem* item = itemForTouch(*touch);
        if (!item) return false;
        selectedItem_ = item;
        keepSelected_ = RefPtr<MenuItem>(item);
        item->selected();
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch) {
        MenuItem* item = itemForTouch(*touch);
        // Staying on the same item changes nothing. Sliding to another moves the highlight, and
        // sliding off all items leaves none, so lifting there fires nothing; sliding back selects
        // again.
        if (item == selectedItem_) return;
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = item;
        keepSelected_ = RefPtr<MenuItem>(item);
        if (item) item->selected();
    };
    listener->onTouchEnded = [this](Touch*) {
        // The selection is copied and cleared before activate, so a callback that removes the menu
        // or changes the scene meets no half-finished touch. The local reference keeps the item
        // alive until the end.
        MenuItem* item = selectedItem_;
        RefPtr<MenuItem> keep = keepSelected_;
        selectedItem_ = nullptr;
        keepSelected_ = nullptr;
        if (!item) return;
        item->unselected();
        // An item removed while pressed no longer fires.
        if (item->parent() == this) item->activate();
    };
    listener->onTouchCancelled = [this](Touch*) {
        // A cancelled touch takes the highlight away without activating the item.
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        keepSelected_ = nullptr;
    };
    addTouchListener(listener);
}

// Forgets the touch in progress, so an end arriving after the menu has left finds no item and
// fires nothing.
void Menu::onExit() {
    selectedItem_ = nullptr;
    keepSelected_ = nullptr;
    Layer::onExit();
}

bool Menu::shownInTree() const {
    for (const Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch& touch) {
    const auto& items = sortedChildren();
    // Goes from the last sorted child to the first, so the later one wins where two items overlap.
    // Counting from size down to 1 and reading i - 1 keeps the unsigned index from wrapping, also
    // with no children.
    for (size_t i = items.size(); i > 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(items[i - 1]);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // The touch is converted into the item's own space, so the test is a plain rectangle from
        // (0, 0) to its content size wherever the item is placed.
        Vec2 local = item->convertToNodeSpace(touch.location);
        Size size = item->contentSize();
        if (Rect{0, 0, size.width, size.height}.containsPoint(local)) return item;
    }
    return nullptr;
}

}  // namespace engine
