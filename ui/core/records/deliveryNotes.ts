// A delivery sale has no address or phone fields: both travel in the first line of its notes.

export const ADDRESS_LABEL = 'Адрес:'
export const PHONE_LABEL = 'Тел:'
/** The receipt also accepts the Uzbek address word, for notes written elsewhere. */
const RECEIPT_ADDRESS_FALLBACK = 'Манзил:'
const JOINER = '. '

export interface DeliveryData {
  address: string
  phone: string
  /** The free notes, without the delivery line. */
  notes: string
}

/** Notes to send for a sale; undefined when there is nothing to send. */
export function packDeliveryNotes(data: Partial<DeliveryData>): string | undefined {
  const address = data.address?.trim() ?? ''
  const phone = data.phone?.trim() ?? ''
  const free = data.notes?.trim() ?? ''
  const parts: string[] = []
  if (address) parts.push(`${ADDRESS_LABEL} ${address}`)
  if (phone) parts.push(`${PHONE_LABEL} ${phone}`)
  const packed = parts.length ? [parts.join(JOINER), free].filter(Boolean).join('\n') : free
  return packed || undefined
}

interface Labels {
  address: string
  phone: string
  /** Text folded the same way as the labels before searching. */
  fold: (text: string) => string
}

function readWith(notes: string, labels: Labels): DeliveryData {
  const lines = notes.split(/\r?\n/)
  const folded = lines.map(labels.fold)
  const phoneSeparator = JOINER + labels.phone

  let address = ''
  let addressEnd = -1
  const addressLine = folded.findIndex((line) => line.includes(labels.address))
  if (addressLine >= 0) {
    const start = folded[addressLine].indexOf(labels.address) + labels.address.length
    addressEnd = folded[addressLine].indexOf(phoneSeparator, start)
    address = lines[addressLine].slice(start, addressEnd >= 0 ? addressEnd : undefined).trim()
  }

  let phone = ''
  let phoneLine = -1
  let phoneStart = -1
  if (addressEnd >= 0) {
    // The phone joined to the address: a label inside the address itself must not win.
    phoneLine = addressLine
    phoneStart = addressEnd + phoneSeparator.length
  } else {
    phoneLine = folded.findIndex((line) => line.includes(labels.phone))
    if (phoneLine >= 0) phoneStart = folded[phoneLine].indexOf(labels.phone) + labels.phone.length
  }
  if (phoneLine >= 0) phone = lines[phoneLine].slice(phoneStart).trim()

  const free = lines
    .filter((_, i) => !folded[i].startsWith(labels.address) && !folded[i].startsWith(labels.phone))
    .join('\n')
    .trim()
  return { address, phone, notes: free }
}

/** The edit dialog's reading: labels matched exactly as the counter writes them. */
export function readDeliveryNotes(notes: string | null | undefined): DeliveryData {
  if (!notes) return { address: '', phone: '', notes: '' }
  return readWith(notes, { address: ADDRESS_LABEL, phone: PHONE_LABEL, fold: (text) => text })
}

// Lower-cases letter by letter, keeping any letter whose lower case changes the length,
// so offsets found in the folded text stay valid in the original.
function foldCase(text: string): string {
  let out = ''
  for (const ch of text) {
    const lower = ch.toLowerCase()
    out += lower.length === ch.length ? lower : ch
  }
  return out
}

/** The receipt's reading: letter case ignored, the Uzbek address word taken when the Russian is absent. */
export function readReceiptDeliveryNotes(notes: string | null | undefined): DeliveryData {
  if (!notes) return { address: '', phone: '', notes: '' }
  const fold = foldCase
  const folded = fold(notes)
  const address = folded.includes(fold(ADDRESS_LABEL)) ? ADDRESS_LABEL : RECEIPT_ADDRESS_FALLBACK
  return readWith(notes, { address: fold(address), phone: fold(PHONE_LABEL), fold })
}
