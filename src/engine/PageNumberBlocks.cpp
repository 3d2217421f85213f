/*
 * Builds the reduced content of a header or footer story. Arrangement takes the page-number
 * paragraphs from PageNumberFields once, and then of() passes it each element child of the story
 * root. blocks() sends a marked paragraph to paragraph(), a content control or custom XML element
 * to wrapper(), and anything else to the outermost marked paragraphs below it. Each kept block is
 * first pruned in place in the story and then copied into the scratch document. The copies are
 * what the caller receives.
 */
#include "PageNumberBlocks.h"

#include "PageNumberFields.h"
#include "XmlNames.h"

#include <set>
#include <string_view>

namespace engine {

namespace {

class Arrangement {
public:
    // The marked set is fixed here, before any drawing is removed, so pruning one block cannot
    // change which paragraphs count.
    Arrangement(pugi::xml_node root, pugi::xml_document& scratch)
        : m_root(root)
        , m_scratch(scratch)
    {
        for (const pugi::xml_node p : PageNumberFields::paragraphs(root))
            m_marked.insert(p);
    }

    bool any() const { return !m_marked.empty(); }

    // The blocks standing for `node`, a block of the story or of a kept wrapper.
    std::vector<pugi::xml_node> blocks(pugi::xml_node node)
    {
        if (m_marked.count(node))
            return paragraph(node);
        if (isWrapper(node))
            return wrapper(node);
        // Neither marked nor a wrapper: the element itself is dropped and its outermost marked
        // descendants stand where it stood. A table gives its cell's page-number paragraph, and an
        // element holding none gives nothing.
        std::vector<pugi::xml_node> out;
        for (const pugi::xml_node p : outermostMarked(node))
            append(out, paragraph(p));
        return out;
    }

private:
    static bool isWrapper(pugi::xml_node node)
    {
        return XmlNames::is(node, Ns::W, "sdt") || XmlNames::is(node, Ns::W, "customXml");
    }

    static bool isProperties(pugi::xml_node node)
    {
        return XmlNames::is(node, Ns::W, "sdtPr") || XmlNames::is(node, Ns::W, "sdtEndPr")
            || XmlNames::is(node, Ns::W, "customXmlPr");
    }

    static bool isDrawing(pugi::xml_node node)
    {
        return XmlNames::is(node, Ns::W, "drawing") || XmlNames::is(node, Ns::W, "pict")
            || XmlNames::is(node, Ns::W, "object") || XmlNames::is(node, Ns::Mc, "AlternateContent");
    }

    static void append(std::vector<pugi::xml_node>& to, const std::vector<pugi::xml_node>& more)
    {
        to.insert(to.end(), more.begin(), more.end());
    }

    // Marked paragraphs under `node` not inside another marked one, in document order.
    std::vector<pugi::xml_node> outermostMarked(pugi::xml_node node) const
    {
        // Children are pushed last first so the first is popped first, giving document order
        // without recursion. The search stops at a marked paragraph and leaves the ones nested in
        // it to paragraph().
        std::vector<pugi::xml_node> found;
        std::vector<pugi::xml_node> stack;
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            stack.push_back(child);
        while (!stack.empty()) {
            const pugi::xml_node at = stack.back();
            stack.pop_back();
            if (m_marked.count(at)) {
                found.push_back(at);
                continue;
            }
            for (pugi::xml_node child = at.last_child(); child; child = child.previous_sibling())
                if (child.type() == pugi::node_element)
                    stack.push_back(child);
        }
        return found;
    }

    // Declarations on the way from the story's root to `node` go with its copy.
    void carryNamespaces(pugi::xml_node node) const
    {
        // The walk stops below the story root, so the root's own declarations are never copied.
        // Nearer ancestors come first and an attribute already on `node` is never overwritten, so
        // the innermost declaration of a prefix wins.
        for (pugi::xml_node up = node.parent(); up && up != m_root; up = up.parent())
            for (const pugi::xml_attribute a : up.attributes()) {
                const std::string_view name = a.name();
                if ((name == "xmlns" || name.starts_with("xmlns:")) && !node.attribute(a.name()))
                    node.append_attribute(a.name()) = a.value();
            }
    }

    // A kept paragraph, without its drawings, followed by the page-number paragraphs of its
    // text boxes.
    std::vector<pugi::xml_node> paragraph(pugi::xml_node p)
    {
        // Nested marked paragraphs, such as those of text boxes inside p's drawings, are copied
        // first. At that point the drawings holding them and the ancestors their namespaces come
        // from are still attached.
        std::vector<pugi::xml_node> inner;
        for (const pugi::xml_node child : outermostMarked(p))
            append(inner, paragraph(child));
        // Names resolve only where the paragraph stands, so it is pruned there, then copied.
        std::vector<pugi::xml_node> drawings;
        // Drawings are collected without descending into them and removed only after the walk, so
        // no child iteration runs over a detached node.
        std::vector<pugi::xml_node> stack { p };
        while (!stack.empty()) {
            const pugi::xml_node at = stack.back();
            stack.pop_back();
            for (pugi::xml_node child : at.children()) {
                if (child.type() != pugi::node_element)
                    continue;
                if (isDrawing(child))
                    drawings.push_back(child);
                else
                    stack.push_back(child);
            }
        }
        for (pugi::xml_node drawing : drawings)
            drawing.parent().remove_child(drawing);
        carryNamespaces(p);
        const pugi::xml_node copy = m_scratch.append_copy(p);
        // The paragraph's copy comes before its text-box paragraphs, so they follow it where their
        // anchor stood.
        std::vector<pugi::xml_node> out { copy };
        append(out, inner);
        return out;
    }

    // A content control or custom XML block holding just the kept blocks of its content.
    std::vector<pugi::xml_node> wrapper(pugi::xml_node node)
    {
        // Only w:sdt has a separate content element, and if several w:sdtContent children exist
        // the last one is used. A content control without content, or one whose content keeps
        // nothing, yields no block and disappears.
        const bool sdt = XmlNames::is(node, Ns::W, "sdt");
        pugi::xml_node content = node;
        if (sdt) {
            content = {};
            for (pugi::xml_node child : node.children())
                if (XmlNames::is(child, Ns::W, "sdtContent"))
                    content = child;
            if (!content)
                return {};
        }
        std::vector<pugi::xml_node> kept;
        for (pugi::xml_node child : content.children())
            if (child.type() == pugi::node_element && !isProperties(child))
                append(kept, blocks(child));
        if (kept.empty())
            return {};
        // Every child except the properties is removed, including text and comments. The kept
        // blocks are then appended as further copies of the scratch copies, which themselves stay
        // in scratch.
        for (pugi::xml_node child = content.first_child(); child;) {
            const pugi::xml_node next = child.next_sibling();
            if (!isProperties(child))
                content.remove_child(child);
            child = next;
        }
        for (const pugi::xml_node block : kept)
            content.append_copy(block);
        carryNamespaces(node);
        const pugi::xml_node copy = m_scratch.append_copy(node);
        return { copy };
    }

    pugi::xml_node m_root;
    pugi::xml_document& m_scratch;
    std::set<pugi::xml_node> m_marked;
};

} // namespace

// Only element children of the root are visited, and each child's blocks are emitted in the
// child's place.
std::vector<pugi::xml_node> PageNumberBlocks::of(pugi::xml_node root, pugi::xml_document& scratch)
{
    Arrangement arrangement(root, scratch);
    if (!arrangement.any())
        return {};
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : root.children())
        if (child.type() == pugi::node_element)
            for (const pugi::xml_node block : arrangement.blocks(child))
                out.push_back(block);
    return out;
}

} // namespace engine
