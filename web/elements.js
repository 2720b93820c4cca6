// The page's controls are made in code from the module's tables: an element, and a button's picture.

export function element(tag, className) {
  const made = document.createElement(tag);
  if (className) made.className = className;
  return made;
}

// A picture `size` pixels square that neither a drag nor a screen reader takes for content.
export function picture(src, size) {
  const img = element('img');
  img.src = src;
  img.width = size;
  img.height = size;
  img.alt = '';
  img.draggable = false;
  return img;
}
