// The service sends amounts and quantities either as JSON numbers or as decimal texts.
export type Money = number | string

/** What a number field holds: '' (or null) while it is empty, NaN while its text is not a number. */
export type EnteredAmount = number | string | null
