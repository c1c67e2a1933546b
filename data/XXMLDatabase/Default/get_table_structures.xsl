<?xml version="1.0"?>
<!-- One group per Table in file order, groups joined by "|"; a group is
     Name and Type of each Field of the table's Structure, joined by ";".
     A table without fields gives an empty group. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellmark:store-query" extension-element-prefixes="q">
<xsl:include href="escape.xsl"/>
<xsl:output method="text" encoding="ISO-8859-1"/>

<xsl:template match="/">
  <q:structures>
    <xsl:fallback>
      <xsl:for-each select="/Root/Database[1]/Table">
        <xsl:if test="position() &gt; 1"><xsl:text>|</xsl:text></xsl:if>
        <xsl:for-each select="Structure[1]/Field">
          <xsl:if test="position() &gt; 1"><xsl:text>;</xsl:text></xsl:if>
          <xsl:call-template name="emit">
            <xsl:with-param name="s" select="string(@Name)"/>
          </xsl:call-template>
          <xsl:text>;</xsl:text>
          <xsl:call-template name="emit">
            <xsl:with-param name="s" select="string(@Type)"/>
          </xsl:call-template>
        </xsl:for-each>
      </xsl:for-each>
    </xsl:fallback>
  </q:structures>
</xsl:template>

</xsl:stylesheet>
