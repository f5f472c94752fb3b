// The service sends amounts and quantities either as JSON numbers or as decimal texts.
export type Money = number | string

/** What an amount or quantity field holds: its text as typed, or a number the page put there; '' or null while empty. */
export type EnteredAmount = number | string | null
